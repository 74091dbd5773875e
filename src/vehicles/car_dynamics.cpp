/*
 * Advances a car's Vehicle record by one tick, or slides an overturned car to rest. Before the
 * engine speed is set, the gearbox settles the gear, because the new gear sets the rev target. The
 * front and rear tyre limits cf and cr are computed once and then cap drive, braking, spin and
 * cornering together. accelG and lateralLoad from the previous tick drive this tick's load
 * transfer and tip check, so those values carry over between ticks. wheelSteerAngle later turns
 * the stored frontSteerAngle into the two drawn wheel angles.
 */
#include "vehicles/car_dynamics.h"

#include <algorithm>

namespace dv {

namespace {

constexpr float gravity = 9.81f;
// Indexed by gear minus one after gearRatio clamps the gear to 1..5.
constexpr float forwardRatios[5] = {3.45f, 2.24f, 1.55f, 1.12f, 0.84f};
constexpr float reverseRatio = 3.15f;
constexpr float reverseSpeedLimit = 9.0f;      // m/s
constexpr float gearChangeSpeed = 0.65f;       // m/s: reverse is entered and left below it
constexpr float overturnedFriction = 6.0822f;  // m/s^2 sliding on the side or roof
constexpr float tipTime = 0.24f;               // s over the limit before a tip
constexpr float tipMinSpeed = 8.0f;            // m/s

// One of two fixed profiles, picked by isHeavyDrivetrain, that sets shift points, shift durations
// and how throttle and wheel spin raise the rev target.
struct Drivetrain {
    float upshift;         // engine speed that shifts up from gear 1
    float upshiftLowering; // per gear above 1
    float downshift;
    float upshiftTime;     // s
    float downshiftTime;   // s
    float throttleRevs;    // rev/min per unit of throttle
    float spinRevs;        // rev/min per unit of wheel spin
    float torqueSpan;      // rev/min above 800 over which the torque curve runs
};

// With the light profile, third gear shifts up above 5600 - 2 * 330 = 4940 rev/min.
constexpr Drivetrain lightDrivetrain{5600, 330, 2100, 0.22f, 0.18f, 260, 1700, 5800};
constexpr Drivetrain heavyDrivetrain{3000, 112, 1390, 0.34f, 0.26f, 135, 850, 2400};

// Multiplies a0 squared in the resistance sum, so at 20 m/s the default 1.05 adds 420 N.
float dragCoefficient(int type) {
    if (isHeavyDrivetrain(type)) return 2.08f;
    if (type == 0 || type == 9) return 0.92f;
    if (type == 21 || type == 22) return 0.72f;
    return 1.05f;
}

// N per (m/s)^2 pressing the car onto the road.
float downforce(int type) {
    if (type == 21 || type == 22) return 0.65f;
    if (type == 0 || type == 9) return 0.42f;
    return 0.1f;
}

// Fraction of drive force on the front axle; the rear gets the rest.
float frontDriveShare(DriveKind d) {
    switch (d) {
    case DriveKind::Front: return 1.0f;
    case DriveKind::All: return 0.42f;
    case DriveKind::Rear: return 0.0f;
    }
    // Reached only for a value outside the three enumerators, which then gets rear drive.
    return 0.0f;
}

// Zero counts as positive, so a car at rest adds drive and brake changes as if rolling forward.
float sign(float x) { return x < 0.0f ? -1.0f : 1.0f; }

// A flat tyre counts only while its wheel is still on.
int countedFlat(const Vehicle& v, int wheel) {
    // Gives 0 or 1, so sums over wheel pairs count the flats on an axle.
    return (isTyreFlat(v, wheel) && !isPartDetached(v, wheelPartBit(wheel))) ? 1 : 0;
}

// Slides the car on its side or roof to a stop and lets the engine idle.
void stepOverturned(Vehicle& v, float dt) {
    // Friction removes overturnedFriction * dt from the combined speed, and both components keep
    // their ratio: at 10 m/s and dt 0.1, keep = (10 - 0.608) / 10 ≈ 0.94.
    float s = std::hypot(v.speed, v.lateralSpeed);
    // A car at rest has nothing to scale (and no direction to divide by).
    float keep = s > 0.0f ? std::max(s - overturnedFriction * dt, 0.0f) / s : 0.0f;
    v.speed *= keep;
    v.lateralSpeed *= keep;
    // Folds the impact spin into the yaw rate and decays the sum, so spinRate is cleared rather
    // than decayed on its own.
    v.yawRate = std::exp(-2.6f * dt) * (v.yawRate + v.spinRate);
    v.spinRate = 0;
    v.frontSteerAngle = relax(v.frontSteerAngle, 0.0f, 7.8f, dt);
    v.steer = relax(v.steer, 0.0f, 7.8f, dt);
    // Cleared so that tip, spin and g readings from before the roll do not carry into the first
    // upright tick.
    v.tipTimer = v.lateralG = v.wheelSpin = v.accelG = v.lateralLoad = 0;
    // The engine idles toward 850 rev/min scaled by the power factor.
    v.rpm = relax(v.rpm, 850.0f * enginePowerFactor(v), 6.0f, dt);
}

// Reverse is engaged only when the throttle is negative below gearChangeSpeed, and leaving reverse
// needs positive throttle at that low speed. Automatic shifts run only in forward gears, and only
// when no shift is in progress.
void stepGearbox(Vehicle& v, const DriveInput& in, float a0, const Drivetrain& train, float dt) {
    // While the timer is positive, it blocks drive in stepCarDynamics and slows the rev blend.
    if (v.shiftTimer > 0.0f) v.shiftTimer = std::max(v.shiftTimer - dt, 0.0f);
    if (in.throttle < 0.0f && a0 < gearChangeSpeed) {
        v.gear = -1;
        v.shiftTimer = 0;
    } else if (in.throttle > 0.0f && a0 < gearChangeSpeed && v.gear < 0) {
        v.gear = 1;
        v.shiftTimer = 0;
    }
    if (v.gear > 0 && v.shiftTimer <= 0.0f) {
        float revs = gearEngineSpeed(v.type, a0, v.gear);
        // The upshift point drops by upshiftLowering for each gear above first, and the gear <= 4
        // test keeps fifth as the top gear.
        if (revs > train.upshift - float(v.gear - 1) * train.upshiftLowering && v.gear <= 4) {
            v.gear += 1;
            v.shiftTimer = train.upshiftTime;
        } else if (revs < train.downshift && v.gear > 1) {
            v.gear -= 1;
            v.shiftTimer = train.downshiftTime;
        }
    }
}

}

// Gear 0 clamps to 1 and gives 3.45; gear 9 gives 0.84.
float gearRatio(int gear) {
    if (gear < 0) return reverseRatio;
    return forwardRatios[clamp(gear, 1, 5) - 1];
}

float gearEngineSpeed(int type, float speed, int gear) {
    // Wheel rev/min is |speed| / radius * 60 / 2π, scaled by the gear ratio and the type's final
    // drive; the sign of speed is dropped.
    return std::abs(speed) / wheelRadius(type) * 60.0f / twoPi * gearRatio(gear) * vehicleType(type).finalDrive;
}

int stepCarDynamics(Vehicle& v, const DriveInput& in, bool overturned, const WheelGrip& grip, float dt) {
    // Written before the early returns, so even a skipped or overturned step leaves the current
    // grip average.
    v.gripAverage = (grip.front + grip.rear) * 0.5f;
    // A zero step changes nothing; every rate below divides by it.
    if (!(dt > 0.0f)) return 0;
    // An overturned car never reports a new tip.
    if (overturned) {
        stepOverturned(v, dt);
        return 0;
    }
    // Records from outside may carry a gear the box does not have.
    v.gear = v.gear < 0 ? -1 : clamp(v.gear, 1, 5);

    const VehicleType& row = vehicleType(v.type);
    const Drivetrain& train = isHeavyDrivetrain(v.type) ? heavyDrivetrain : lightDrivetrain;
    const float r = wheelRadius(v.type);
    // Speed before this tick's forces; the gearbox, downforce, resistance and tip check use it,
    // while steering uses the new speed a.
    const float a0 = std::abs(v.speed);
    const float m = vehicleMass(v);
    const float weight = gravity * m;
    const float power = enginePowerFactor(v);

    stepGearbox(v, in, a0, train, dt);

    // Engine speed follows the wheels, plus what the throttle and spin add.
    float revTarget = gearEngineSpeed(v.type, a0, v.gear) + std::abs(in.throttle) * train.throttleRevs +
                      v.wheelSpin * train.spinRevs;
    revTarget = clamp(revTarget, 850.0f, engineSpeedLimit(v.type));
    // Blend factor toward the target: at dt = 1/60 with no shift running, exp(-0.2) ≈ 0.82, so
    // about 18% of the gap closes per tick.
    float kRev = std::exp(-(v.shiftTimer > 0.0f ? 7.0f : 12.0f) * dt);
    // power scales only the target part, so rpm settles at power * revTarget.
    v.rpm = power * revTarget * (1.0f - kRev) + kRev * v.rpm;

    // Throttle against the engaged direction brakes instead of driving.
    bool brakingAgainst = (in.throttle < 0.0f && v.gear > 0) || (in.throttle > 0.0f && v.gear < 0);

    // Axle loads with longitudinal transfer; cargo sits behind and above.
    float f = (row.frontLoad * row.mass + 0.18f * v.cargoKg) / m;
    // Mass-weighted centre height, with cargo sitting 0.55 m above the body's own centre.
    float h = ((row.cgHeight + 0.55f) * v.cargoKg + row.cgHeight * row.mass) / (v.cargoKg + row.mass);
    float normal = downforce(v.type) * a0 * a0 + weight;
    // Uses last tick's accelG: acceleration moves load rearward and braking moves it forward. Each
    // axle keeps at least 6% of the normal force.
    float ff = clamp(normal * f - m * v.accelG * gravity * h / row.wheelbase, 0.06f * normal, 0.94f * normal);
    float fr = normal - ff;
    v.frontAxleLoad = ff;
    v.rearAxleLoad = fr;
    // Lateral transfer as a 0..1 fraction; in tyreLimit it takes up to 10% off grip through 1 -
    // 0.1 lt².
    float lt = clamp(std::abs(v.lateralLoad) * h / halfTrack(v.type), 0.0f, 1.0f);

    // Wheels 0 and 2 are the front pair, and 1 and 3 the rear, as in WheelGrip.
    int flat[4] = {countedFlat(v, 0), countedFlat(v, 1), countedFlat(v, 2), countedFlat(v, 3)};
    float nf = float(flat[0] + flat[2]);
    float nr = float(flat[1] + flat[3]);

    // Tyre force limits: a loaded tyre grips less per newton.
    auto tyreLimit = [&](float load, float staticLoad, float surface, float flats) {
        // At static load the factor is 1, and each 100% above static costs 11%: a tyre at 1.5×
        // static load gets 0.945, clamped to 0.72..1.1.
        float loadFactor = clamp(1.0f - (load / staticLoad - 1.0f) * 0.11f, 0.72f, 1.1f);
        // The floor of 1 keeps the divisions by cf and cr in the spin and friction-circle steps
        // finite. Each counted flat takes 31% off the axle.
        return std::max(1.0f, loadFactor * row.grip * surface * v.wheelContact * (1.0f - 0.1f * lt * lt) * load *
                                  (1.0f - 0.31f * flats));
    };
    // Static loads are floored at 1 so the load ratio in tyreLimit never divides by zero.
    float cf = tyreLimit(ff, std::max(f * weight, 1.0f), grip.front, nf);
    float cr = tyreLimit(fr, std::max((1.0f - f) * weight, 1.0f), grip.rear, nr);

    // Torque peaks mid-span: light profile at 3700 rev/min gives x = 0.5 and shape 1.0, falling to
    // 0.74 at 800 and 6600 rev/min.
    float x = clamp((v.rpm - 800.0f) / train.torqueSpan, 0.0f, 1.0f);
    float torqueShape = 0.74f + 0.26f * std::sin(pi * x);

    float drive = 0;
    if (!in.brake && !brakingAgainst && v.shiftTimer <= 0.0f) {
        // The sign comes from throttle alone, so reverse with negative throttle and a positive
        // ratio drives backward.
        drive = in.throttle * (1.0f - 0.63f * v.damage) * row.torque * torqueShape * power * v.speedFactor *
                gearRatio(v.gear) * row.finalDrive * 0.84f / r;
    }
    float share = frontDriveShare(row.drive);
    float df = drive * share;
    float dr = drive * (1.0f - share);

    // Drive beyond the tyre limit spins the wheels.
    float spinFront = 0, spinRear = 0;
    if (std::abs(df) > cf) {
        // Spin is the excess over the limit as a fraction of it, capped at 1: drive 1.5 cf gives
        // 0.5. The force then drops to 90% of the limit.
        spinFront = std::min((std::abs(df) - cf) / cf, 1.0f);
        df = sign(df) * 0.9f * cf;
    }
    if (std::abs(dr) > cr) {
        spinRear = std::min((std::abs(dr) - cr) / cr, 1.0f);
        dr = sign(dr) * 0.9f * cr;
    }
    float spin = std::max(spinFront, spinRear);
    // Spin builds at rate 18 and fades at rate 5.
    v.wheelSpin = relax(v.wheelSpin, spin, spin > v.wheelSpin ? 18.0f : 5.0f, dt);

    // Throttle against the gear brakes in proportion, so half reverse throttle while in forward
    // gear gives 5500.
    float brakeForce = in.brake ? 11000.0f : (brakingAgainst ? 11000.0f * std::abs(in.throttle) : 0.0f);
    float bf = std::min(0.62f * brakeForce, cf);
    // Front takes 62% and rear 38% plus the handbrake, each axle capped by its tyre limit.
    float br = std::min(0.38f * brakeForce + (in.handbrake ? 5500.0f : 0.0f), cr);

    float resistance = 0;
    // Each counted flat adds 46 a0 + 160 to the resistance. A car at rest gets none, so the
    // constant terms cannot push it.
    if (a0 > 0.0f) {
        resistance = (nf + nr) * (46.0f * a0 + 160.0f) + dragCoefficient(v.type) * a0 * a0 + 145.0f +
                     weight * grip.rollingDrag;
    }

    // Brakes and resistance never reverse the car.
    float oldSpeed = v.speed;
    // Braking and resistance only shrink the speed toward zero, while drive is added with its own
    // sign, so only drive can reverse the car.
    float magnitude = std::max(a0 - (bf + resistance + br) / m * dt, 0.0f);
    float newSpeed = sign(v.speed) * magnitude + (df + dr) / m * dt;
    // Reverse is capped at 9 m/s and forward at topSpeed times speedFactor, with speedFactor taken
    // as 1.15 at most.
    newSpeed = clamp(newSpeed, -reverseSpeedLimit, std::min(v.speedFactor, 1.15f) * row.topSpeed);
    v.speed = newSpeed;
    // Measured from the clamped change, so hitting a cap reads as no acceleration.
    float rawG = (newSpeed - oldSpeed) / (gravity * dt);

    // Friction circle: what braking and drive use is lost to cornering.
    float uf = std::min((std::abs(df) + bf) / cf, 0.97f);
    float ur = in.handbrake ? 0.97f : std::min((std::abs(dr) + br) / cr, 0.97f);
    float capFront = std::sqrt(1.0f - uf * uf);
    float capRear = std::sqrt(1.0f - ur * ur);

    float frontLeftGone = isPartDetached(v, WheelFrontLeft) ? 1.0f : 0.0f;
    float frontRightGone = isPartDetached(v, WheelFrontRight) ? 1.0f : 0.0f;
    // Flat tyres and surface side pull fade in between 0.4 and 7 m/s and flip in reverse. A
    // missing front wheel adds a constant pull of 0.13 toward the missing side.
    float pull = (float(flat[1] - flat[3]) * 0.075f + float(flat[0] - flat[2]) * 0.21f + grip.sidePull) *
                     smooth01((a0 - 0.4f) / 6.6f) * (newSpeed >= 0.0f ? 1.0f : -1.0f) +
                 (frontLeftGone - frontRightGone) * 0.13f;

    float a = std::abs(newSpeed);
    // hi falls from 1 to 0 between 14 and 26 m/s, and lo between 6 and 17 m/s.
    float hi = 1.0f - smooth01((a - 14.0f) / 12.0f);
    float lo = 1.0f - smooth01((a - 6.0f) / 11.0f);
    // Slows steering and yaw response when tyres are flat: one front flat gives 1 / 1.57 ≈ 0.64.
    float g = 1.0f / (1.0f + 0.57f * nf + 0.14f * nr);
    // Steering assist, removed under the handbrake and on rough ground.
    float sg = in.handbrake ? 0.0f : (1.0f - 0.72f * grip.roughness) * hi * g;

    float inSteer = std::abs(in.steer);
    // Small inputs get up to 24% extra: with full assist, steer 0.5 becomes 0.56.
    float steerTarget = clamp((1.0f + 0.24f * sg * (1.0f - inSteer)) * in.steer + pull, -1.0f, 1.0f);
    v.steer = relax(v.steer, steerTarget, (in.handbrake ? 8.6f : 12.6f + 11.0f * sg) * g, dt);

    float delta;
    if (!in.handbrake) {
        // The divisor narrows the wheel angle with speed: at 20 m/s it is 1 + 20 * (0.0758 +
        // 0.0542) ≈ 3.6.
        delta = (1.0f - 0.27f * nf) * (1.0f + 0.145f * (1.0f - smooth01((a - 12.0f) / 13.0f))) * v.steer *
                (0.8f + (0.22f + 0.13f * lo) * sg * inSteer) / (1.0f + a * (0.0758f + 0.00271f * a));
    } else {
        delta = (1.0f - 0.27f * nf) * 0.76f * v.steer / (1.0f + 0.056f * a);
    }
    v.frontSteerAngle = delta;

    float boost, lateralLimit;
    if (!in.handbrake) {
        boost = 1.0f + 0.6f * (1.0f - 0.54f * grip.roughness) * hi + (0.18f + 0.07f * lo) * sg;
        // Cornering is limited to the tyre capacity left after drive and braking per kilogram,
        // capped at 10.2 m/s² times wheel contact, then raised by boost.
        lateralLimit = std::min((0.95f * cf * capFront + cr * capRear) / m, 10.2f * v.wheelContact) * boost;
    } else {
        boost = 1.0f;
        lateralLimit = 12.0f * v.wheelContact * v.gripAverage;
    }
    // Speed is floored at 4 m/s, so a crawling car cannot reach an unbounded yaw rate.
    float yawLimit = lateralLimit / std::max(a, 4.0f);

    // Single-track yaw rate tan(delta) * v / wheelbase, held inside the grip limit.
    float kinematic = clamp(std::tan(delta) * newSpeed / row.wheelbase, -yawLimit, yawLimit);
    float yawRateRate = in.handbrake ? 5.8f : 16.0f * sg + (std::abs(steerTarget) >= 0.06f ? 11.0f : 12.0f);
    v.yawRate = relax(v.yawRate, kinematic, yawRateRate * g, dt);
    // spinRate is set elsewhere and only decays here, adding to yaw in the slip angles.
    v.spinRate *= std::exp(-3.7f * dt);

    // The body slides sideways out of the turn.
    float d = std::max(std::abs(v.steer - pull), inSteer);
    float slideLimit = in.handbrake ? 6.0f : 0.9f + 0.45f * grip.roughness;
    float slideCoef = in.handbrake
                          ? 0.31f
                          : 0.037f - 0.024f * smooth01((d - 0.01f) / 0.29f) * sg + 0.025f * grip.roughness;
    float slideRate = in.handbrake ? 3.7f
                                   : 7.0f + 3.0f * v.wheelContact + 8.0f * smooth01((d - 0.015f) / 0.085f) * sg;
    // The sideways slide aims at steer × speed × slideCoef and is capped at ±0.9 m/s on grip, or
    // ±6 m/s under the handbrake.
    v.lateralSpeed =
        relax(v.lateralSpeed, clamp(v.steer * newSpeed * slideCoef, -slideLimit, slideLimit), slideRate, dt);

    // Slip angles, velocities taken to the right.
    float omega = v.yawRate + v.spinRate;
    // The front axle sits wheelbase * (1 - f) ahead of the centre, which gives this lateral
    // velocity there.
    float yf = row.wheelbase * (1.0f - f) * omega - v.lateralSpeed;
    float cd = std::cos(delta), sd = std::sin(delta);
    // Forward velocity is floored at 2.2 m/s so slip angles stay bounded when nearly stopped.
    v.frontSlip = std::atan2(cd * yf - sd * v.speed, std::max(2.2f, std::abs(cd * v.speed + sd * yf)));
    v.rearSlip = std::atan2(-v.lateralSpeed - row.wheelbase * f * omega, std::max(2.2f, std::abs(v.speed)));

    v.accelG = relax(v.accelG, clamp(rawG, -1.6f, 1.6f), 9.0f, dt);
    float la = v.yawRate * v.speed / gravity;
    v.lateralG = relax(v.lateralG, la, 11.0f, dt);
    // Divided by the cornering boost and clamped to ±1.8 g; next tick it sets lt and drives the
    // tip test.
    v.lateralLoad = relax(v.lateralLoad, clamp(la / boost, -1.8f, 1.8f), 11.0f, dt);

    // Rough ground can only raise shake here, starting above 2 m/s.
    v.shake = std::max(v.shake, smooth01((a - 2.0f) / 18.0f) * grip.roughness * 0.36f);

    // Tipping: the lateral load has held the outer wheels past their limit.
    if (std::abs(v.lateralLoad) * h / (0.9f * halfTrack(v.type)) > 1.0f && a0 > tipMinSpeed) {
        v.tipTimer += dt;
    } else {
        // Drains twice as fast as it fills.
        v.tipTimer = std::max(v.tipTimer - 2.0f * dt, 0.0f);
    }
    if (v.tipTimer > tipTime) {
        // Reset so one over-limit spell reports one tip.
        v.tipTimer = 0;
        // A right turn loads the left side and tips the car to the left.
        return v.lateralLoad > 0.0f ? -1 : 1;
    }
    return 0;
}

float wheelSteerAngle(const Vehicle& v, bool leftWheel) {
    // The clamp keeps tan away from its pole.
    float t = std::tan(clamp(v.frontSteerAngle, -0.99f, 0.99f));
    float w = drawnHalfTrack(v.type);
    float s = leftWheel ? -1.0f : 1.0f;
    // Ackermann split: in a right turn (t > 0), the left wheel's divisor is 1 + w t / L. With t
    // 0.2, w 0.8 and L 2.6, that gives about 0.188 for the left wheel against 0.213 for the right.
    return std::atan(t / (1.0f - s * w * t / vehicleType(v.type).wheelbase));
}

}
