/*
 * Career members and helpers: money changes held within 0..INT32_MAX, and counts of set mission
 * and shell flags.
 */
#include "gameplay/career.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace dv {

Career::Career() { resetCareer(*this); }

bool Career::isDialogueActive() const {
    // Active only while index points inside the attached lines.
    return dialogue.lines != nullptr && dialogue.index >= 0 && size_t(dialogue.index) < dialogue.lines->size();
}

void addMoney(Career& career, int64_t amount) {
    // Summed in 64 bits: 2,147,483,000 plus 1,000 clamps to 2,147,483,647.
    const int64_t total = int64_t(career.money) + amount;
    career.money = int32_t(std::clamp<int64_t>(total, 0, std::numeric_limits<int32_t>::max()));
}

int countDoneMissions(const Career& career) {
    return int(std::count(career.missionsDone.begin(), career.missionsDone.end(), uint8_t(1)));
}

int countShellsFound(const Career& career) {
    return int(std::count(career.shellsFound.begin(), career.shellsFound.end(), uint8_t(1)));
}

}
