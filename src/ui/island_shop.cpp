// The island shops' screen: the open shop's rows with their prices or states,
// the money, the last result or the selected row's description and the key
// hint; at a counter with no shop open, only the prompt that opens it.
#include <span>
#include <string>

#include "core/game.h"
#include "gameplay/items.h"
#include "gameplay/player_services.h"
#include "gameplay/shops.h"
#include "render/frame_info.h"
#include "ui/hud.h"
#include "ui/word_tables.h"

namespace dv {

namespace {

// Draws the island shop overlay. With a shop open it dims the screen and shows the item table, the
// money and each row's price or state. Below the rows goes either the latest purchase result or
// the selected row's description. With none open, standing at a shop shows only the prompt that
// opens it. Shop 1 is the armory and 2 the supply shop; row states read the career's money, cargo,
// potions, owned weapons and supply bits, and selection and result come from the game's shop
// state.
constexpr Vec4 dim{0.01f, 0.021f, 0.028f, 0.64f};
constexpr Vec4 panel{0.022f, 0.041f, 0.059f, 0.96f};
constexpr Vec4 mint{0.48f, 0.98f, 0.83f, 1.0f};
constexpr Vec4 title{0.91f, 0.94f, 0.93f, 1.0f};
constexpr Vec4 grey{0.61f, 0.73f, 0.75f, 1.0f};
constexpr Vec4 orange{1.0f, 0.72f, 0.4f, 1.0f};
constexpr Vec4 row{0.063f, 0.109f, 0.146f, 1.0f};
constexpr Vec4 rowSelected{0.12f, 0.3f, 0.32f, 1.0f};

constexpr float panelWidth = 710.0f;
constexpr float rowPitch = 43.0f;

// The result texts by ShopResult 1..8.
constexpr Words resultWords[] = {
    {"COMPRA CONCLUIDA", "PURCHASE COMPLETE"},
    {"VENDA CONCLUIDA", "SALE COMPLETE"},
    {"SALDO INSUFICIENTE", "INSUFFICIENT FUNDS"},
    {"VOCE JA TEM ESTE ITEM", "ALREADY OWNED"},
    {"MUNICAO CHEIA", "AMMO FULL"},
    {"COMPRE A ARMA PRIMEIRO", "BUY THE WEAPON FIRST"},
    {"NENHUM ITEM PARA VENDER", "NOTHING TO SELL"},
    {"ESTOQUE CHEIO", "STOCK FULL"},
};

const char* say(Words w, bool english) { return pick(english, w.pt, w.en); }

// Any shop other than 1 gets the supply shop's rows.
std::span<const ShopItem> itemsOf(int32_t shop) {
    if (shop == 1) return armoryItems;
    return supplyShopItems;
}

// Sell rows show what the matching cargo category would fetch, or no stock below 1. Owned weapons
// and key items show OWNED instead of a price. Everything else shows the price, and potion rows
// add the held count once at least one is held.
std::string rowState(const Game& game, const ShopItem& item, bool en) {
    const Career& c = game.career;
    switch (item.kind) {
    case ShopSell: {
        // The arg is clamped into the cargo table, so a bad arg reads an end category rather than
        // past the array.
        const int32_t value = c.cargo[size_t(clamp(item.arg, 0, cargoKindCount - 1))];
        return value < 1 ? pick(en, "SEM ESTOQUE", "NO STOCK") : "+$ " + std::to_string(value);
    }
    case ShopWeapon:
        if (ownsWeapon(c, item.arg)) return pick(en, "ADQUIRIDO", "OWNED");
        break;
    case ShopKeyItem:
        // A key item's arg is a bit mask tested against the career's supply bits.
        if ((c.supplies & uint32_t(item.arg)) != 0) return pick(en, "ADQUIRIDO", "OWNED");
        break;
    default: break;
    }
    std::string text = "$ " + std::to_string(item.price);
    if (item.kind == ShopPotion) {
        const int32_t held = c.potions[size_t(clamp(item.arg, 0, potionCount - 1))];
        if (held >= 1) text += "  x" + std::to_string(held);
    }
    return text;
}

const char* description(const ShopItem& item, bool en) {
    switch (item.kind) {
    case ShopKeyItem:
        if (item.arg == GrapplingHook) return pick(en, "SUBA A BRECHA NO MURO INTERNO", "CLIMB THE BREACH IN THE INNER WALL");
        if (item.arg == MysteriousKeycard)
            return pick(en, "ABRE A PORTA VIGIADA DO COMPLEXO", "OPENS THE GUARDED COMPOUND DOOR");
        // A key item that is neither the hook nor the keycard gets the landing text.
        return pick(en, "EQUIPADO AO DESEMBARCAR NA ILHA", "EQUIPPED WHEN YOU LAND ON THE ISLAND");
    case ShopPotion: {
        const PotionInfo& p = potionTable[size_t(clamp(item.arg, 0, potionCount - 1))];
        return pick(en, p.description, p.englishDescription);
    }
    case ShopSell: return pick(en, "VENDE O SAQUE DESTA CATEGORIA", "SELLS ALL LOOT IN THIS CATEGORY");
    case ShopAmmo: return pick(en, "REPOE MUNICAO PARA ESTA ARMA", "RESTOCKS AMMO FOR THIS WEAPON");
    default: return pick(en, "SELECIONE UM ITEM", "SELECT AN ITEM");
    }
}

void drawRightAligned(UiBatch& batch, float right, float y, float cell, const std::string& text, Vec4 colour) {
    drawText(batch, right - textWidth(cell, text.size()), y, cell, text, colour);
}

void drawShopScreen(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const bool en = frame.english;
    const ShopMenuState& shop = game.shop;
    const bool armory = shop.open == 1;
    const std::span<const ShopItem> items = itemsOf(shop.open);
    const float n = float(items.size());
    // Rows start at y0 + 96 with a 43 pitch and are 38 tall, so E falls 10 below the last row. The
    // result line goes at E + 10, the key hint at E + 51 and the panel ends at E + 98, a height of
    // 199 + 43 per row; six rows give 457.
    const float x0 = (W - panelWidth) / 2, y0 = 0.2f * H, E = y0 + 101 + rowPitch * n;
    // The full-canvas dim goes first so the panel and rows draw over it.
    fillRect(batch, 0, 0, W, H, dim);
    fillRect(batch, x0, y0, panelWidth, E + 98 - y0, panel);
    fillRect(batch, x0, y0, panelWidth, 3.5f, mint);
    drawText(batch, x0 + 20, y0 + 21, 2.6f,
             armory ? pick(en, "LOJA DE ARMAS", "ARMORY") : pick(en, "LOJA DE UTILIDADES", "SUPPLY SHOP"), title);
    // Right-aligned at 690, 20 in from the 710-wide panel's right edge, mirroring the 20 left
    // margin.
    drawRightAligned(batch, x0 + 690, y0 + 26, 2.0f, "$ " + std::to_string(game.career.money), mint);
    drawText(batch, x0 + 20, y0 + 65, 1.57f,
             armory ? pick(en, "ARMAS E MUNICOES", "WEAPONS AND AMMO")
                    : pick(en, "EQUIPAMENTO, POCOES E SAQUES", "GEAR, POTIONS AND LOOT"),
             grey);
    for (size_t i = 0; i < items.size(); ++i) {
        const float y = y0 + 96 + rowPitch * float(i);
        // A selection outside the rows highlights none of them.
        const bool selected = int32_t(i) == shop.selection;
        fillRect(batch, x0 + 20, y, 670, 38, selected ? rowSelected : row);
        if (selected) fillRect(batch, x0 + 20, y, 3, 38, mint);
        drawText(batch, x0 + 35, y + 13, 1.63f, pick(en, items[i].namePt, items[i].nameEn), selected ? title : grey);
        // States end 17 short of the row's right edge at x0 + 690.
        drawRightAligned(batch, x0 + 673, y + 13, 1.6f, rowState(game, items[i], en), selected ? mint : orange);
    }
    // A result code from outside the table, like a selection past the rows,
    // falls back to the description rather than reading past either table.
    const bool resultShown = shop.resultTimer > 0 && shop.result >= 1 && shop.result <= 8;
    // While its timer runs, a result takes the description's place on the same line.
    if (resultShown)
        drawText(batch, x0 + 20, E + 10, 1.66f, say(resultWords[shop.result - 1], en), orange);
    else if (shop.selection >= 0 && size_t(shop.selection) < items.size())
        drawText(batch, x0 + 20, E + 10, 1.66f, description(items[size_t(shop.selection)], en), mint);
    drawText(batch, x0 + 20, E + 51, 1.35f,
             frame.padConnected ? padText(pick(en, "STICK / A OU X CONFIRMA / B VOLTA",
                                               "STICK / A OR X CONFIRMS / B GOES BACK"))
                                : pick(en, "CLIQUE OU ENTER PARA CONFIRMAR / ESC VOLTA",
                                       "CLICK OR ENTER TO CONFIRM / ESC GOES BACK"),
             grey);
}

// Names the X key, through padText when a gamepad is connected, and sits 240 above the bottom,
// centred by its measured width with 15 of padding each side.
void drawOpeningPrompt(UiBatch& batch, int32_t shop, const FrameInfo& frame, float W, float H) {
    const bool en = frame.english;
    std::string text(frame.padConnected ? padText("X") : "X");
    text += " / ";
    text += shop == 1 ? pick(en, "ABRIR LOJA DE ARMAS", "OPEN ARMORY") : pick(en, "ABRIR LOJA DE UTILIDADES", "OPEN SUPPLY SHOP");
    const float t = textWidth(1.73f, text.size());
    const float x = (W - t) / 2;
    fillRect(batch, x - 15, H - 240, t + 30, 35, panel);
    drawText(batch, x, H - 229, 1.73f, text, mint);
}

}

// An open shop wins. The counter is only checked when no shop menu is open, and any value other
// than 1 or 2 draws nothing.
void drawIslandShop(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    if (game.shop.open == 1 || game.shop.open == 2) {
        drawShopScreen(batch, game, frame, W, H);
        return;
    }
    const int32_t shop = shopAtPlayer(game);
    if (shop == 1 || shop == 2) drawOpeningPrompt(batch, shop, frame, W, H);
}

}
