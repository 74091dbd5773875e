#pragma once
// Drawing one HUD frame of the shared game and reading it back: the texts
// drawn, the rectangles and the triangles, all in UI units.
#include <cmath>
#include <string_view>
#include <vector>

#include "core/game.h"
#include "render/frame_info.h"
#include "support/shared_game.h"
#include "ui/hud.h"
#include "ui/text.h"
#include "ui/ui_batch.h"

namespace hudtest {

inline bool sameColour(dv::Vec4 a, dv::Vec4 b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f &&
           std::fabs(a.w - b.w) < 1e-4f;
}

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    dv::Vec4 colour;
};

struct Triangle {
    dv::Vec2 centre;
    dv::Vec4 colour;
};

struct DrawnHud {
    dv::UiBatch batch;
    std::vector<dv::DrawnText> texts;

    // The first text drawn with exactly these characters, or null.
    const dv::DrawnText* text(std::string_view s) const {
        for (const dv::DrawnText& t : texts)
            if (t.text == s) return &t;
        return nullptr;
    }
    bool has(std::string_view s) const { return text(s) != nullptr; }

    dv::Vec4 colourOf(size_t vertex) const {
        const dv::UiVertex& v = batch.vertices[vertex];
        return {v.r, v.g, v.b, v.a};
    }

    // Every rectangle in the batch laid down as two triangles by fillRect.
    std::vector<Rect> rects() const {
        std::vector<Rect> out;
        const auto& v = batch.vertices;
        const float s = batch.uiScale;
        for (size_t i = 0; i + 6 <= v.size();) {
            const dv::UiVertex* q = &v[i];
            bool isRect = q[1].y == q[0].y && q[2].x == q[1].x && q[3].x == q[0].x && q[3].y == q[0].y &&
                          q[4].x == q[2].x && q[4].y == q[2].y && q[5].x == q[0].x && q[5].y == q[2].y &&
                          sameColour(colourOf(i), colourOf(i + 5));
            if (!isRect) {
                i += 3;
                continue;
            }
            out.push_back({q[0].x / s, q[0].y / s, (q[1].x - q[0].x) / s, (q[2].y - q[0].y) / s, colourOf(i)});
            i += 6;
        }
        return out;
    }

    // The rectangles whose top-left corner is (x, y), in drawing order.
    std::vector<Rect> rectsAt(float x, float y) const {
        std::vector<Rect> out;
        for (const Rect& r : rects())
            if (std::fabs(r.x - x) < 1e-3f && std::fabs(r.y - y) < 1e-3f) out.push_back(r);
        return out;
    }

    std::vector<Triangle> triangles() const {
        std::vector<Triangle> out;
        const auto& v = batch.vertices;
        const float s = batch.uiScale;
        for (size_t i = 0; i + 3 <= v.size(); i += 3)
            out.push_back({{(v[i].x + v[i + 1].x + v[i + 2].x) / (3 * s), (v[i].y + v[i + 1].y + v[i + 2].y) / (3 * s)},
                           colourOf(i)});
        return out;
    }
};

// The frame of a plain interactive run at noon in Portuguese.
inline dv::FrameInfo hudFrame(int width = 1920, int height = 1080) {
    dv::FrameInfo f;
    f.width = width;
    f.height = height;
    f.timeOfDay = 0.5f;
    f.fps = 60;
    f.hudInScene = true;
    f.interactive = true;
    return f;
}

inline DrawnHud drawHudFrame(const dv::Game& game, const dv::FrameInfo& frame, float sceneTime = 0.1f) {
    DrawnHud out;
    out.batch.sceneTime = sceneTime;
    dv::TextObserver observer;
    dv::drawHud(out.batch, game, frame);
    out.texts = observer.texts;
    return out;
}

// The city start with nothing of an earlier test left over: the player on
// foot, no career, no power-ups, no shop.
inline void resetForHud(dv::Game& game) {
    game.resetWorld(0);
    game.powerUps = dv::PowerUps{};
    game.career.enabled = 0;
    game.career.money = 500;
    game.career.potions.fill(0);
    game.career.supplies = 0;
    game.shop = dv::ShopMenuState{};
    game.alleyShopOpen = false;
    game.down = dv::DownState{};
    game.pilotedAircraft = -1;
    game.airborneMode = dv::AirborneMode::Grounded;
    game.weapons = dv::WeaponState{};
}

inline dv::Character& playerOf(dv::Game& game) { return *game.entities.character(game.entities.playerCharacterId); }
inline dv::Vehicle& carOf(dv::Game& game) { return *game.entities.vehicle(game.entities.playerVehicleId); }

// The player on foot stands at p, also at the previous tick.
inline void placeOnFoot(dv::Game& game, dv::Vec3 p) {
    dv::Transform& t = *game.entities.transform(game.entities.playerCharacterId);
    t.position = p;
    t.previousPosition = p;
}

// The player sits in the car.
inline dv::Vehicle& driveCar(dv::Game& game, int type) {
    playerOf(game).inVehicle = 1;
    dv::Vehicle& car = carOf(game);
    car.type = type;
    return car;
}

}
