// The career's saved fields as the key=value text of career.txt.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "gameplay/career.h"
#include "gameplay/collectables.h"
#include "gameplay/missions.h"

namespace dv {

namespace {

constexpr std::array<int32_t, 4> startingAmmo = {0, 60, 0, 0};
constexpr int32_t maxAmmo = 720;
constexpr int32_t maxCargo = 999999;
constexpr int32_t maxPotions = 99;

void clearSavedFields(Career& c) {
    c.missionsDone.assign(missionTable().size(), 0);
    c.shellsFound.assign(shellTable().size(), 0);
    c.sightsSeen.assign(sightsTable().size(), 0);
    c.lootTaken.fill(0);
    c.packItems.fill(0);
    c.supplies = 0;
    c.ammo = startingAmmo;
    c.cargo.fill(0);
    c.potions.fill(0);
}

// The whole list from one value: flags past its end are clear, whatever an
// earlier line with the same key held. True when the value held exactly one
// 0 or 1 per flag.
template <class Flags>
bool readFlags(Flags& flags, const std::string& value) {
    std::fill(flags.begin(), flags.end(), 0);
    size_t n = std::min(flags.size(), value.size());
    for (size_t i = 0; i < n; ++i) flags[i] = value[i] == '1' ? 1 : 0;
    return value.size() == flags.size() && value.find_first_not_of("01") == std::string::npos;
}

template <class Flags>
std::string writeFlags(const Flags& flags) {
    std::string s;
    for (auto f : flags) s += f ? '1' : '0';
    return s;
}

// Whitespace-separated integers into the slots in turn, each clamped; reading
// stops at the first that fails, and the slots it does not reach keep their
// reset values, whatever an earlier line with the same key held. True when
// the value held exactly one number per slot and nothing else.
template <size_t N>
bool readNumbers(std::array<int32_t, N>& slots, const std::string& value, int32_t maxValue,
                 const std::array<int32_t, N>& resetValues = {}) {
    slots = resetValues;
    std::istringstream in(value);
    for (size_t i = 0; i < N; ++i) {
        long long v = 0;
        if (!(in >> v)) return false;
        slots[i] = int32_t(std::clamp<long long>(v, 0, maxValue));
    }
    in >> std::ws;
    return in.peek() == std::char_traits<char>::eof();
}

template <size_t N>
std::string writeNumbers(const std::array<int32_t, N>& slots) {
    std::string s;
    for (int32_t v : slots) s += std::to_string(v) + " ";
    return s;
}

// Base-10 integer as the standard string-to-int conversion reads it: leading
// blanks and a sign, then digits up to the first other character. `whole`
// tells whether the number was all of the value.
bool readMoney(const std::string& value, int32_t& money, bool& whole) {
    const char* begin = value.c_str();
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(begin, &end, 10);
    whole = false;
    if (end == begin || errno == ERANGE) return false;
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
    money = v < 0 ? 0 : int32_t(v);
    whole = size_t(end - begin) == value.size();
    return true;
}

// An unsigned decimal: digits after optional leading blanks, up to the first
// other character. A sign, no digit or a number beyond 32 bits gives 0, so a
// value such as -1 can never turn into every bit set. True when the digits
// were all of the value.
bool readSupplies(const std::string& value, uint32_t& supplies) {
    size_t i = value.find_first_not_of(" \t\n\v\f\r");
    uint64_t v = 0;
    size_t digits = 0;
    supplies = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i, ++digits) {
        v = v * 10 + uint64_t(value[i] - '0');
        if (v > std::numeric_limits<uint32_t>::max()) return false;
    }
    if (digits == 0) return false;
    supplies = uint32_t(v);
    return i == value.size();
}

// The keys of the saved fields, in the order serializeCareer writes them.
constexpr std::array<std::string_view, 9> careerKeys = {"money", "missions", "shells", "sights", "gold",
                                                        "supplies", "ammo", "cargo", "potions"};

// Reads one key's value into the career; true when the value was read whole.
bool readCareerValue(Career& c, size_t key, const std::string& value, bool& moneyRead) {
    bool whole = false;
    uint32_t supplies = 0;
    switch (key) {
    case 0: moneyRead = readMoney(value, c.money, whole) || moneyRead; return whole;
    case 1: return readFlags(c.missionsDone, value);
    case 2: return readFlags(c.shellsFound, value);
    case 3: return readFlags(c.sightsSeen, value);
    case 4: return readFlags(c.lootTaken, value);
    case 5:
        whole = readSupplies(value, supplies);
        c.supplies = supplies & 0x1fu;
        return whole;
    case 6: return readNumbers(c.ammo, value, maxAmmo, startingAmmo);
    case 7: return readNumbers(c.cargo, value, maxCargo);
    default: return readNumbers(c.potions, value, maxPotions);
    }
}

}

void resetCareer(Career& c) {
    c.money = 500;
    clearSavedFields(c);
    c.lootHold = 0;
    c.lootSpot = -1;
    c.activeMission = -1;
    c.stage = 0;
    c.route = {};
    c.timeLeft = 0;
    c.startHold = 0;
    c.outOfVehicle = 0;
    c.camerasDisabled = 0;
    c.undetected = 1;
    c.escapeRoute = 0;
    c.packValueSecured = 0;
    c.resultCode = 0;
    c.resultTime = 0;
    c.dirty = 1;
}

bool parseCareer(Career& c, const std::string& text, CareerTextGaps* gaps) {
    clearSavedFields(c);
    CareerTextGaps found;
    std::array<bool, careerKeys.size()> seen{};
    bool moneyRead = false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        std::string line = text.substr(start, stop - start);
        start = stop + 1;
        if (line.empty()) continue;
        size_t eq = line.find('=');
        const auto* key = std::find(careerKeys.begin(), careerKeys.end(), std::string_view(line).substr(0, eq));
        if (eq == std::string::npos || key == careerKeys.end()) {
            found.unreadLines += 1;
            continue;
        }
        size_t k = size_t(key - careerKeys.begin());
        seen[k] = true;
        if (!readCareerValue(c, k, line.substr(eq + 1), moneyRead)) found.unreadLines += 1;
    }
    found.missingKeys = int32_t(std::count(seen.begin(), seen.end(), false));
    found.cutOff = !text.empty() && text.back() != '\n';
    if (gaps) *gaps = found;
    c.dirty = 0;
    return moneyRead;
}

std::string serializeCareer(const Career& c) {
    std::string s = "money=" + std::to_string(c.money);
    s += "\nmissions=" + writeFlags(c.missionsDone);
    s += "\nshells=" + writeFlags(c.shellsFound);
    s += "\nsights=" + writeFlags(c.sightsSeen);
    s += "\ngold=" + writeFlags(c.lootTaken);
    s += "\nsupplies=" + std::to_string(c.supplies);
    s += "\nammo=" + writeNumbers(c.ammo);
    s += "\ncargo=" + writeNumbers(c.cargo);
    s += "\npotions=" + writeNumbers(c.potions);
    s += "\n";
    return s;
}

}
