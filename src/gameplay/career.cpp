#include "gameplay/career.h"

namespace dv {

bool Career::isDialogueActive() const {
    return dialogue.lines != nullptr && dialogue.index >= 0 && size_t(dialogue.index) < dialogue.lines->size();
}

}
