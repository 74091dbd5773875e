#pragma once
// Reading the texts of a `dvprobe hud --texts` or `dvprobe menu --texts`
// listing, in drawing order.
#include <sstream>
#include <string>
#include <vector>

namespace probetest {

inline std::vector<std::string> listedTexts(const std::string& out) {
    std::vector<std::string> texts;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("text ", 0) != 0) continue;
        // text X Y CELL R G B A STRING
        size_t at = 0;
        for (int field = 0; field < 8; ++field) at = line.find(' ', at) + 1;
        texts.push_back(line.substr(at));
    }
    return texts;
}

inline bool contains(const std::vector<std::string>& texts, const std::string& s) {
    for (const std::string& t : texts)
        if (t == s) return true;
    return false;
}

}
