// The career inventory at the bottom centre: five slots around the selected
// item and a caption naming it with the keys that select and use items.
#include <algorithm>
#include <string>

#include "core/game.h"
#include "gameplay/items.h"
#include "gameplay/shops.h"
#include "render/frame_info.h"
#include "ui/hud.h"
#include "ui/word_tables.h"

namespace dv {

namespace {

// Draws the bottom inventory strip from the list listInventory returns. It shows a five-slot
// window that follows the selected entry, which is the one equal to the current weapon item, and a
// caption with that item's full name and the keys. Labels, full names and counters each branch on
// the item's range: potions from firstPotionItem, the hook to uniform key items, and weapons and
// fists below.
constexpr int visibleSlots = 5;
constexpr float slotSize = 58.0f;
constexpr float slotPitch = 63.0f;

constexpr Vec4 emptyFrame{0.21f, 0.29f, 0.35f, 0.5f};
constexpr Vec4 emptyInner{0.022f, 0.036f, 0.06f, 0.66f};
constexpr Vec4 emptyNumber{0.48f, 0.59f, 0.66f, 0.62f};
constexpr Vec4 frameColour{0.21f, 0.29f, 0.35f, 0.88f};
constexpr Vec4 innerColour{0.022f, 0.036f, 0.06f, 0.94f};
constexpr Vec4 selectedBlue{0.59f, 0.85f, 1.0f, 1.0f};
constexpr Vec4 selectedInner{0.055f, 0.12f, 0.18f, 0.96f};
constexpr Vec4 numberColour{0.64f, 0.74f, 0.82f, 1.0f};
constexpr Vec4 labelColour{0.93f, 0.97f, 0.97f, 1.0f};
constexpr Vec4 captionBox{0.022f, 0.036f, 0.06f, 0.9f};

// Slot labels of the fists, the guns and the key items, by item id.
constexpr Words itemLabels[firstPotionItem] = {
    {"MAOS", "FISTS"}, {"PIST", "PSTL"}, {"SMG", "SMG"}, {"ESC", "SG"},
    {"GANCHO", "HOOK"}, {"CARTAO", "CARD"}, {"ROUPA", "SUIT"},
};

// Stops at inventoryCapacity so ids past the potion table are not treated as potions.
bool isPotion(int32_t item) { return item >= firstPotionItem && item < inventoryCapacity; }
const PotionInfo& potionOf(int32_t item) { return potionTable[size_t(item - firstPotionItem)]; }

const char* slotLabel(int32_t item, bool en) {
    if (isPotion(item)) return pick(en, potionOf(item).shortName, potionOf(item).englishShortName);
    // Any other id is clamped into the label table, so a negative one shows the fists' label.
    const Words& w = itemLabels[size_t(clamp(item, 0, firstPotionItem - 1))];
    return pick(en, w.pt, w.en);
}

const char* fullName(int32_t item, bool en) {
    if (isPotion(item)) return pick(en, potionOf(item).name, potionOf(item).englishName);
    if (item >= itemHook && item <= itemUniform) {
        const ShopItem& row = supplyShopItems[size_t(item - itemHook)];
        return pick(en, row.namePt, row.nameEn);
    }
    const WeaponSpec& info = weaponSpec(item);
    return pick(en, info.name, info.englishName);
}

std::string counter(const Game& game, int32_t item, bool en) {
    // Guns show their ammo, the uniform shows ON only while worn, and potions show their held
    // count as x3; an empty string hides the counter.
    if (item >= itemPistol && item <= itemShotgun) return std::to_string(game.weapons.ammo[size_t(item)]);
    if (item == itemUniform) return game.sequence.uniformOn ? pick(en, "SIM", "ON") : "";
    if (isPotion(item)) return "x" + std::to_string(game.career.potions[size_t(item - firstPotionItem)]);
    return "";
}

void drawEmptySlot(UiBatch& batch, float x, float y, int position) {
    fillRect(batch, x, y, slotSize, slotSize, emptyFrame);
    fillRect(batch, x + 1, y + 1, slotSize - 2, slotSize - 2, emptyInner);
    drawText(batch, x + 6, y + 6, 1.1f, std::to_string(position + 1), emptyNumber);
}

void drawItemSlot(UiBatch& batch, const Game& game, float x, float y, int32_t item, int entry, bool selected,
                  bool en) {
    // A selected slot gets a 2-unit border instead of 1.
    const float b = selected ? 2.0f : 1.0f;
    fillRect(batch, x, y, slotSize, slotSize, selected ? selectedBlue : frameColour);
    fillRect(batch, x + b, y + b, slotSize - 2 * b, slotSize - 2 * b, selected ? selectedInner : innerColour);
    // The number is the entry's index in the whole list plus one, not its position in the window.
    drawText(batch, x + 6, y + 6, 1.1f, std::to_string(entry + 1), selected ? selectedBlue : numberColour);
    const std::string label = slotLabel(item, en);
    // Centred at 7.1 per character, near 6 per unit of cell at 1.18; the count below is
    // right-aligned 5 in from the slot's edge at 6.6 per character.
    drawText(batch, x + (slotSize - 7.1f * float(label.size())) / 2, y + 25, 1.18f, label, labelColour);
    const std::string count = counter(game, item, en);
    if (!count.empty())
        drawText(batch, x + slotSize - 5 - 6.6f * float(count.size()), y + 43, 1.1f, count, numberColour);
}

}

void drawInventory(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const bool en = frame.english;
    const InventoryList list = listInventory(game);
    if (list.count <= 0) return;
    int sel = 0;
    // No break, so when the item appears twice the last match wins; with no match the first entry
    // is selected.
    for (int j = 0; j < list.count; ++j)
        if (list.items[size_t(j)] == game.weapons.item) sel = j;
    const int visible = std::min(list.count, visibleSlots);
    // Puts the selection in the middle slot where it can, but never starts the window so late that
    // slots go empty. With 8 items and sel 6, sel - 2 = 4 is capped at 3, showing entries 3 to 7
    // with the selection in the fourth slot.
    const int first = std::min(std::max(0, sel - 2), list.count - visible);
    // Five 58-wide slots at a 63 pitch span 4 × 63 + 58 = 310, so this centres the strip, 77 above
    // the bottom.
    const float x0 = (W - 310) / 2, y0 = H - 77;
    for (int i = 0; i < visibleSlots; ++i) {
        const float x = x0 + slotPitch * float(i);
        // With fewer than five items the remaining slots stay as numbered empty frames.
        if (i >= visible) {
            drawEmptySlot(batch, x, y0, i);
            continue;
        }
        const int j = first + i;
        drawItemSlot(batch, game, x, y0, list.items[size_t(j)], j, j == sel, en);
    }
    std::string caption = fullName(list.items[size_t(sel)], en);
    caption += "  /  ";
    caption += frame.padConnected ? padText(pick(en, "LB/RB TROCA  RT USA", "LB/RB SELECT  RT USE"))
                                  : pick(en, "TAB TROCA  H USA", "TAB SELECT  H USE");
    // At 7.8 per character, 6 per unit of cell at 1.3, this width centres the caption and sizes
    // its box with 9 of padding each side.
    const float w = 7.8f * float(caption.size());
    const float x = (W - w) / 2;
    fillRect(batch, x - 9, y0 - 26, w + 18, 20, captionBox);
    drawText(batch, x, y0 - 20, 1.3f, caption, selectedBlue);
}

}
