/*
 * Reads a scene project text of at most sceneProjectMaxBytes and parses its fixed record order:
 * the DKSCENE 1 header, environment light and rain, a spawn flag with an optional position and
 * yaw, the object count, then each object's quoted name, position, size, colour, yaw, material and
 * solid and visible flags. It checks every value's range and installs the objects in the static
 * world. installSceneProject validates again, turns each object into a yawed unit-cube instance
 * with an axis-aligned box, and lists solid objects in every grid cell their box touches. Any
 * failure throws std::runtime_error through fail.
 */
#include "world/scene_project.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "platform/files.h"

namespace dv {

namespace {

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

bool inRange(float v, float lo, float hi) { return v >= lo && v <= hi; } // NaN fails

std::string readBounded(const std::filesystem::path& path) {
    FileText read = readFileText(path, sceneProjectMaxBytes);
    // A pipe or a device has no size to check against the limit.
    if (read.failure == ReadFailure::tooLarge || read.failure == ReadFailure::notRegularFile)
        fail("Arquivo de cena excede 512 KiB");
    if (!read.ok()) fail("Nao foi possivel abrir a cena: " + path.string());
    return std::move(read.text);
}

// Reads one whitespace-separated word and gives false at the end of input or for any other word.
bool readKeyword(std::istream& in, const char* keyword) {
    std::string word;
    return bool(in >> word) && word == keyword;
}

// Only the values 0 and 1 are accepted; on failure flag is left unchanged.
bool readFlag(std::istream& in, uint8_t& flag) {
    int v = 0;
    if (!(in >> v) || (v != 0 && v != 1)) return false;
    flag = uint8_t(v);
    return true;
}

bool readObject(std::istream& in, SceneObject& o) {
    if (!readKeyword(in, "object")) return false;
    // std::quoted lets the name hold spaces and escaped quotes.
    if (!(in >> std::quoted(o.name))) return false;
    if (!(in >> o.x >> o.y >> o.z >> o.sx >> o.sy >> o.sz >> o.r >> o.g >> o.b >> o.yaw >> o.material)) return false;
    return readFlag(in, o.solid) && readFlag(in, o.visible);
}

// A name must be 1 to 96 bytes with no control characters or DEL; bytes from 128 up pass, so UTF-8
// names are accepted.
bool validName(const std::string& name) {
    if (name.empty() || name.size() > 96) return false;
    for (unsigned char c : name)
        if (c < 32 || c == 127) return false;
    return true;
}

}

SceneProject parseSceneProject(const std::string& text) {
    std::istringstream in(text);
    // The classic locale makes numbers parse with a dot as the decimal separator whatever the
    // global locale is.
    in.imbue(std::locale::classic());
    SceneProject p;

    std::string magic;
    int version = 0;
    if (!(in >> magic >> version) || magic != "DKSCENE" || version != 1)
        fail("Formato de cena invalido. Esperado DKSCENE 1");
    if (!readKeyword(in, "environment") || !(in >> p.light >> p.rain)) fail("Registro environment invalido");
    int spawn = 0;
    if (!readKeyword(in, "spawn") || !(in >> spawn) || (spawn != 0 && spawn != 1)) fail("Registro spawn invalido");
    if (spawn == 1) {
        p.hasSpawn = 1;
        if (!(in >> p.spawnX >> p.spawnY >> p.spawnZ >> p.spawnYaw)) fail("Posicao inicial invalida");
    }
    uint64_t count = 0;
    // The count is checked against the limit before reserve, so the allocation is never larger
    // than the limit.
    if (!readKeyword(in, "objects") || !(in >> count) || count > sceneProjectMaxObjects)
        fail("Quantidade de objetos invalida");
    p.objects.reserve(size_t(count));
    // Objects are counted from 1 in the error message.
    for (uint64_t i = 1; i <= count; ++i) {
        SceneObject o;
        if (!readObject(in, o)) fail("Registro invalido no objeto " + std::to_string(i));
        p.objects.push_back(std::move(o));
    }
    in >> std::ws;
    // Trailing whitespace has been skipped, so any other content after the last object fails the
    // parse.
    if (in.bad() || in.peek() != std::char_traits<char>::eof()) fail("Conteudo extra ou erro de leitura na cena");
    validateSceneProject(p);
    return p;
}

SceneProject loadSceneProject(const std::filesystem::path& path) { return parseSceneProject(readBounded(path)); }

// Also called on a project built without the parser, which is why the object count is checked
// again here.
void validateSceneProject(const SceneProject& p) {
    if (!inRange(p.light, 0, 1) || !inRange(p.rain, 0, 1)) fail("Luz e chuva devem estar entre 0 e 1");
    if (p.objects.size() > sceneProjectMaxObjects) fail("Cena excede 1024 objetos");
    if (p.hasSpawn) {
        if (!inRange(p.spawnX, -projectCoordinateLimit, projectCoordinateLimit) ||
            !inRange(p.spawnZ, -projectCoordinateLimit, projectCoordinateLimit) || !inRange(p.spawnY, -40, 320))
            fail("Inicio do jogador: coordenadas fora do mapa");
        if (!inRange(p.spawnYaw, -360, 360)) fail("Rotacao inicial invalida");
    }
    for (const SceneObject& o : p.objects) {
        if (!validName(o.name)) fail("Nome de objeto invalido");
        if (!inRange(o.x, -projectCoordinateLimit, projectCoordinateLimit) ||
            !inRange(o.z, -projectCoordinateLimit, projectCoordinateLimit) || !inRange(o.y, -40, 320))
            fail(o.name + ": coordenadas fora do mapa");
        bool ok = inRange(o.sx, 0.05f, 200) && inRange(o.sy, 0.05f, 200) && inRange(o.sz, 0.05f, 200) &&
                  inRange(o.r, 0, 1) && inRange(o.g, 0, 1) && inRange(o.b, 0, 1) && inRange(o.yaw, -360, 360) &&
                  o.material >= 0 && o.material <= 6;
        if (!ok) fail(o.name + ": dimensoes, cor, rotacao ou material invalidos");
    }
}

void installSceneProject(StaticWorld& world, const SceneProject& project) {
    validateSceneProject(project);
    std::vector<ProjectObject> objects;
    std::vector<std::vector<uint64_t>> cells;
    objects.reserve(project.objects.size());
    for (const SceneObject& o : project.objects) {
        // Translates first and then yaws about y, turning degrees into radians with the same
        // factor that placePlayer uses.
        Mat4 m = rotate(translate(Mat4(1.0f), {o.x, o.y, o.z}), o.yaw * 0.017453292f, {0, 1, 0});
        Vec3 h{o.sx / 2, o.sy / 2, o.sz / 2};
        Vec3 e;
        float* ek[3] = {&e.x, &e.y, &e.z};
        // Half extents of the yawed box: world axis k adds up the absolute k-th components of the
        // three local axes, each scaled by its half size. A 2 x 1 x 4 object at yaw 90 gets 2, 0.5
        // and 1.
        for (int k = 0; k < 3; ++k)
            *ek[k] = std::fabs(m[k]) * h.x + std::fabs(m[4 + k]) * h.y + std::fabs(m[8 + k]) * h.z;
        ProjectObject po;
        Vec3 centre{o.x, o.y, o.z};
        po.box = {centre - e, centre + e};
        po.instance.model = scale(m, {o.sx, o.sy, o.sz});
        // The tint's fourth component carries the material index.
        po.instance.tint = Vec4({o.r, o.g, o.b}, float(o.material));
        po.instance.meshSlot = 0;
        po.solid = o.solid;
        po.visible = o.visible;
        if (po.solid) {
            // The cell table is only allocated once a solid object appears, so a scene with none
            // leaves it empty.
            if (cells.empty()) cells.resize(gridCellCount);
            for (int j = cellCoord(po.box.min.z); j <= cellCoord(po.box.max.z); ++j)
                for (int i = cellCoord(po.box.min.x); i <= cellCoord(po.box.max.x); ++i)
                    cells[cellIndex(i, j)].push_back(objects.size());
        }
        objects.push_back(po);
    }
    // Replaces any project objects and cell lists installed before.
    world.projectObjects = std::move(objects);
    world.projectObjectCells = std::move(cells);
}

}
