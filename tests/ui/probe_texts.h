#pragma once
// Reading the texts of a `dvprobe hud --texts` or `dvprobe menu --texts`
// listing back, in drawing order.
#include <sstream>
#include <string>
#include <vector>

namespace hudtest {

struct ListedText {
    float x = 0, y = 0, cell = 0;
    std::string text;
};

// Each line reads: text X Y CELL R G B A STRING.
inline std::vector<ListedText> listedEntries(const std::string& out) {
    std::vector<ListedText> entries;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("text ", 0) != 0) continue;
        ListedText t;
        std::istringstream fields(line.substr(5));
        fields >> t.x >> t.y >> t.cell;
        size_t at = 0;
        for (int field = 0; field < 8; ++field) at = line.find(' ', at) + 1;
        t.text = line.substr(at);
        entries.push_back(t);
    }
    return entries;
}

inline std::vector<std::string> listedTexts(const std::string& out) {
    std::vector<std::string> texts;
    for (const ListedText& t : listedEntries(out)) texts.push_back(t.text);
    return texts;
}

inline bool contains(const std::vector<std::string>& texts, const std::string& s) {
    for (const std::string& t : texts)
        if (t == s) return true;
    return false;
}

}
