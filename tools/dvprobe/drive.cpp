#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "dvprobe.h"
#include "vehicles/car_dynamics.h"

namespace {

// dvprobe drive TYPE THROTTLE SECONDS: one vehicle type on flat dry ground with
// a fixed throttle and no steering, stepped at the tick rate; one line per
// simulated second. The speedboat on dry ground is beached.
int drive(int argc, char** argv) {
    double type = 0, throttle = 0, seconds = 0;
    if (argc != 3 || !parseNumber(argv[0], type) || !parseNumber(argv[1], throttle) ||
        !parseNumber(argv[2], seconds) || type != std::floor(type) || type < 0 || type > 22 || throttle < -1 ||
        throttle > 1 || seconds < 0 || seconds > 3600) {
        std::fprintf(stderr, "usage: dvprobe drive TYPE(0..22) THROTTLE(-1..1) SECONDS(0..3600)\n");
        return 2;
    }
    constexpr int ticksPerSecond = 120;
    constexpr float dt = 1.0f / ticksPerSecond;
    dv::Vehicle car;
    dv::initVehicle(car);
    car.type = int(type);
    dv::DriveInput input;
    input.throttle = float(throttle);
    const dv::WheelGrip dryStreet;
    const long ticks = std::lround(seconds * ticksPerSecond);
    for (long i = 1; i <= ticks; ++i) {
        if (car.type == dv::speedboatType) {
            dv::stepBoatDynamics(car, input, true, dt);
        } else {
            dv::stepCarDynamics(car, input, dv::isOverturned(car), dryStreet, dt);
        }
        if (i % ticksPerSecond == 0) {
            std::printf("t=%ld speed=%.3f gear=%d rpm=%.0f\n", i / ticksPerSecond, double(car.speed), car.gear,
                        double(car.rpm));
        }
    }
    return 0;
}

ProbeRegistration reg("drive", drive);

}
