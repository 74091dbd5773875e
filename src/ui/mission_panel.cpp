// The career's share of the HUD: the running mission's panel or the start
// card, the story dialogue, the garage offer and message, the result banner
// and the loot panel, in that order.
#include "ui/mission_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/game.h"
#include "gameplay/collectables.h"
#include "gameplay/garages.h"
#include "gameplay/loot.h"
#include "gameplay/mission_markers.h"
#include "gameplay/missions.h"
#include "gameplay/player_services.h"
#include "gameplay/story.h"
#include "render/frame_info.h"
#include "ui/hud.h"

namespace dv {

namespace {

constexpr Vec4 pale{0.86f, 0.92f, 0.89f, 1.0f};
constexpr Vec4 amber{1.0f, 0.78f, 0.3f, 1.0f};
constexpr Vec4 green{0.45f, 1.0f, 0.62f, 1.0f};
constexpr Vec4 red{1.0f, 0.35f, 0.3f, 1.0f};
constexpr Vec4 pink{1.0f, 0.42f, 0.72f, 1.0f};
constexpr Vec4 orange{1.0f, 0.73f, 0.24f, 1.0f};
constexpr Vec4 cyan{0.35f, 0.95f, 1.0f, 1.0f};
// Metres from a mission's start within which its start card appears.
constexpr float startCardReach = 14.0f;

// Scales only the alpha, for fading whole panels.
Vec4 faded(Vec4 c, float a) { return {c.x, c.y, c.z, c.w * a}; }

// The career's tables are read only inside them: an index from the career
// file or an event outside a table names nothing.
template <class Row>
const Row* rowAt(const std::vector<Row>& table, int32_t index) {
    return index >= 0 && index < int32_t(table.size()) ? &table[size_t(index)] : nullptr;
}

// Any turn kind not listed reads as the distance to the checkpoint.
const char* turnWord(int32_t kind, bool en) {
    switch (kind) {
        case turnLeft: return pick(en, "ESQUERDA EM", "LEFT IN");
        case turnRight: return pick(en, "DIREITA EM", "RIGHT IN");
        case turnBack: return pick(en, "RETORNO EM", "U-TURN IN");
        case turnFinish: return pick(en, "ATE A CHEGADA", "TO THE FINISH");
        default: return pick(en, "ATE O CHECKPOINT", "TO CHECKPOINT");
    }
}

const char* operationStageText(const Game& game, int32_t stage, bool en) {
    // Stages outside 0..4 clamp to the first or the last text.
    switch (std::clamp(stage, 0, 4)) {
        case 0: return pick(en, "EMBARQUE PARA A ILHA SENTINELA", "BOARD THE FLIGHT TO SENTINEL ISLAND");
        case 1:
            return game.sequence.compoundEntered
                       ? pick(en, "DESLIGUE AS CAMERAS OU VA AO HANGAR", "DISABLE CAMERAS OR GO TO THE HANGAR")
                       : pick(en, "INFILTRE O COMPLEXO SENTINELA", "INFILTRATE THE SENTINEL COMPOUND");
        case 2: return pick(en, "PEGUE OS PLANOS NO HANGAR", "TAKE THE PLANS FROM THE HANGAR");
        case 3: return pick(en, "FUJA DE JATO OU PELO CAIS OESTE", "ESCAPE BY JET OR WESTERN PIER");
        default:
            return game.career.escapeRoute == 2
                       ? pick(en, "SIGA PARA O PONTO DE FUGA NO MAR", "HEAD TO THE OFFSHORE RENDEZVOUS")
                       : pick(en, "SAIA DA ILHA E DESPISTE OS JATOS", "LEAVE THE ISLAND AND LOSE THE JETS");
    }
}

// fill is a fraction of width; 0 draws only the background.
void drawBar(UiBatch& batch, float x, float y, float width, float fill, Vec4 back, Vec4 colour) {
    fillRect(batch, x, y, width, 5, back);
    fillRect(batch, x, y, fill * width, 5, colour);
}

// One status line at y 98, chosen in priority order: a hold in progress, searchlight surveillance,
// the interceptor countdown, then the distance to the operation's target. p holds world (x, z).
void drawOperationLine(UiBatch& batch, const Game& game, Vec2 p, float L, bool en) {
    const Career& c = game.career;
    const SentinelBase& base = game.sentinelBase;
    if (c.startHold > 0 && (c.stage == 1 || c.stage == 2)) {
        bool cameras = c.stage == 1;
        // A hold fills over 1.35 s for the cameras (stage 1) and 0.9 s for the plans (stage 2): a
        // hold of 0.675 s at stage 1 shows half a bar.
        float progress = std::clamp(c.startHold / (cameras ? 1.35f : 0.9f), 0.0f, 1.0f);
        drawText(batch, L + 16, 98, 1.35f,
                 cameras ? pick(en, "DESLIGANDO CAMERAS", "DISABLING CAMERAS")
                         : pick(en, "PEGANDO OS PLANOS", "TAKING THE PLANS"),
                 green);
        drawBar(batch, L + 180, 101, 134, progress, {0.21f, 0.27f, 0.28f, 1.0f}, green);
    } else if (base.searchlightAlert > 0.02f && base.inRegion && !c.camerasDisabled) {
        drawText(batch, L + 16, 98, 1.35f, pick(en, "VIGILANCIA", "SURVEILLANCE"), red);
        drawBar(batch, L + 170, 101, 130, base.searchlightAlert, {0.21f, 0.24f, 0.28f, 1.0f}, red);
    } else if (c.stage == 4 && c.escapeRoute == 1 && base.scrambleTimer > 0) {
        drawText(batch, L + 16, 98, 1.45f,
                 printed(pick(en, "INTERCEPTORES  %.0f S", "INTERCEPTORS  %.0f S"), double(base.scrambleTimer)), amber);
    } else {
        TargetPoint target = operationTarget(c, game);
        std::string text;
        if (target.valid) text = formatDistance(std::hypot(target.point.x - p.x, target.point.z - p.y), en);
        // p.y is the z coordinate, so at stage 0 south of z = 1200 the line also points to the
        // airport desk.
        if (c.stage == 0 && p.y < 1200)
            text = std::string(pick(en, "GUICHE NO AEROPORTO", "DESK AT THE AIRPORT")) + "  /  " + text;
        drawText(batch, L + 16, 98, 1.45f, text, green);
    }
    // From stage 1 on, the pack line shows weight, capacity and loot value.
    if (c.stage > 0)
        drawText(batch, L + 16, 124, 1.4f,
                 printed(pick(en, "MOCHILA %d/%d  /  SAQUE $%d", "PACK %d/%d  /  LOOT $%d"), packWeight(c),
                         packCapacity, packLootValue(c)),
                 amber);
}

// Centres a 560-unit panel whose height fits its lines: 74 for title and goal, 104 with a turn
// line or the operation line, 125 once an operation past stage 0 adds the pack line.
void drawActiveMission(UiBatch& batch, const Game& game, const MissionDef& row, Vec2 p, float W, float H, bool en) {
    const Career& c = game.career;
    float L = (W - 560) / 2;
    MissionTurn turn = nextMissionTurn(c.route, c.stage, p.x, p.y);
    bool operation = row.kind == MissionKind::Operation;
    float height = operation ? (c.stage <= 0 ? 104.0f : 125.0f) : turn.valid ? 104.0f : 74.0f;
    fillRect(batch, L, 24, 560, height, hudPanel);
    fillRect(batch, L, 24, 560, 3, operation ? green : turn.valid ? orange : pink);
    drawText(batch, L + 16, 38, 2.2f, pick(en, row.titlePt, row.titleEn), pale);
    std::string clock = missionClockText(c.timeLeft);
    // Under 10 s the clock turns red for the upper half of each second, so it blinks as it counts
    // down.
    bool blink = c.timeLeft < 10 && std::fmod(c.timeLeft, 1.0f) > 0.5f;
    // Right-aligned 16 units from the panel's edge by the clock text's width at scale 3.
    drawText(batch, L + 560 - 16 - textWidth(3, clock.size()), 36, 3, clock, blink ? red : amber);

    if (operation) {
        drawText(batch, L + 16, 70, 1.58f, printed("%d/5  %s", c.stage + 1, operationStageText(game, c.stage, en)),
                 green);
        drawOperationLine(batch, game, p, L, en);
    } else if (row.kind == MissionKind::Getaway) {
        drawText(batch, L + 16, 70, 1.7f, pick(en, "DESPISTE A POLICIA", "LOSE THE POLICE"), pink);
    } else if (row.kind == MissionKind::Delivery) {
        drawText(batch, L + 16, 70, 1.7f,
                 pick(en, "LEVE A CARGA AO DESTINO (+ NO MAPA)", "DELIVER THE LOAD (+ ON THE MAP)"), pink);
    } else {
        drawText(batch, L + 16, 70, 1.7f, printed("CHECKPOINT %d/%d", c.stage + 1, int(row.checkpoints.size())), pink);
    }
    if (turn.valid)
        drawText(batch, L + 16, 98, 1.82f,
                 std::string(turnWord(turn.kind, en)) + "  " + formatDistance(turn.distance, en), orange);
    // The countdown shows 8 minus outOfVehicle, printed with no decimals.
    if (c.outOfVehicle > 0)
        drawCenteredText(W, batch, 0.3f * H, 2.6f,
                printed("%s %.0f", pick(en, "VOLTE AO VEICULO", "GET BACK IN THE VEHICLE"), double(8 - c.outOfVehicle)),
                red);
}

// Shows the card of the first unlocked mission whose start lies within 14 m and stops there, so
// overlapping starts show only the earliest in the table.
void drawStartCard(UiBatch& batch, const Game& game, Vec2 p, float W, float H, bool en) {
    const Career& c = game.career;
    const std::vector<MissionDef>& table = missionTable();
    for (size_t k = 0; k < table.size(); ++k) {
        const MissionDef& row = table[k];
        if (std::hypot(row.start.x - p.x, row.start.z - p.y) > startCardReach || !missionUnlocked(c, int(k))) continue;
        float X = (W - 620) / 2, Y = H - 200;
        fillRect(batch, X, Y, 620, 92, hudPanel);
        fillRect(batch, X, Y, 620, 3, amber);
        std::string label;
        if (row.storyStep >= 0) {
            label = printed(pick(en, "HISTORIA %d/%d", "STORY %d/%d"), row.storyStep + 1, int(storyScenes().size()));
        } else {
            switch (row.kind) {
                case MissionKind::Operation: label = pick(en, "OPERACAO", "OPERATION"); break;
                case MissionKind::Race: label = pick(en, "CORRIDA", "RACE"); break;
                case MissionKind::Delivery: label = pick(en, "ENTREGA", "DELIVERY"); break;
                case MissionKind::Regatta: label = pick(en, "REGATA", "REGATTA"); break;
                default: label = pick(en, "FUGA", "GETAWAY"); break;
            }
        }
        drawText(batch, X + 16, Y + 14, 2.2f, label + ": " + pick(en, row.titlePt, row.titleEn), amber);
        drawText(batch, X + 16, Y + 42, 1.6f, pick(en, row.subtitlePt, row.subtitleEn), pale);
        // A finished mission offers a replay at a quarter of the reward by integer division: 1000
        // becomes 250, 999 becomes 249.
        bool done = k < c.missionsDone.size() && c.missionsDone[k] != 0;
        drawText(batch, X + 16, Y + 66, 1.6f,
                 printed("%s  $%d%s", pick(en, "PARE NO MARCADOR", "STOP ON THE MARKER"),
                         done ? row.reward / 4 : row.reward, done ? pick(en, "  (REPETIR)", "  (REPLAY)") : ""),
                 green);
        return;
    }
}

// Nothing is drawn without a line list or with an index outside it.
void drawDialogue(UiBatch& batch, const Game& game, float W, float H, bool en) {
    const DialogueState& d = game.career.dialogue;
    const DialogueLine* line = d.lines ? rowAt(*d.lines, d.index) : nullptr;
    if (!line) return;
    float S = dialogueBoxWidth(W);
    std::vector<std::string> lines = wrapWords(pick(en, line->textPt, line->textEn), dialogueWrapWidth(W));
    // Fades in over the first 0.2 s of each line.
    float a = std::clamp(5 * d.lineTime, 0.0f, 1.0f);
    // Each wrapped line takes 24 units, plus 46 for the name row and margins; the box grows
    // upwards so its bottom stays 262 units above the screen's bottom.
    float h = 24 * float(lines.size()) + 46, T = H - 262 - h, X = (W - S) / 2;
    Vec3 sc = speakerColor(line->speaker);
    Vec4 speaker{sc.x, sc.y, sc.z, a};
    fillRect(batch, X, T, S, h, {0.02f, 0.035f, 0.05f, 0.9f * a});
    fillRect(batch, X, T, 5, h, speaker);
    drawText(batch, X + 20, T + 12, 1.55f, speakerName(line->speaker), speaker);
    std::string_view skip = padText(pick(en, "X  PULAR", "X  SKIP"));
    // The skip hint is right-aligned 18 units from the box's edge.
    drawText(batch, X + S - 18 - textWidth(1.3f, skip.size()), T + 13, 1.3f, skip, {0.62f, 0.7f, 0.72f, 0.8f * a});
    for (size_t i = 0; i < lines.size(); ++i)
        drawText(batch, X + 20, T + 38 + 24 * float(i), 1.85f, lines[i], {0.95f, 0.95f, 0.91f, a});
}

// The offer shows only at a garage index in range that is not the last garage used, while no
// mission runs; the message below shows on its own whenever its timer is positive.
void drawGarage(UiBatch& batch, const Game& game, float W, float H, bool en) {
    int32_t g = garageAtPlayer(game);
    if (g >= 0 && g < int32_t(garagePlaces.size()) && g != game.garage.lastGarage && game.career.activeMission < 0) {
        float X = (W - 640) / 2, Y = H - 200;
        fillRect(batch, X, Y, 640, 72, hudPanel);
        fillRect(batch, X, Y, 640, 3, {1.0f, 0.58f, 0.18f, 1.0f});
        const Place& place = garagePlaces[size_t(g)];
        drawText(batch, X + 16, Y + 14, 2, pick(en, place.namePt, place.nameEn), {1.0f, 0.66f, 0.25f, 1.0f});
        const char* offer =
            game.wanted.stars > 0
                ? pick(en, "X  CONSERTO, PINTURA E FIM DAS ESTRELAS", "X  REPAIR, RESPRAY AND LOSE THE STARS")
                : pick(en, "X  CONSERTO E PINTURA NOVA", "X  REPAIR AND A FRESH RESPRAY");
        int32_t price = resprayPrice(game);
        // The price is green when the career's money covers it and red otherwise.
        drawText(batch, X + 16, Y + 44, 1.6f, printed("%s  $%d", std::string(padText(offer)).c_str(), price),
                 game.career.money >= price ? green : red);
    }
    const GarageState& gs = game.garage;
    if (gs.timer <= 0) return;
    // Fades out over the timer's last 0.4 s.
    float a = std::clamp(gs.timer / 0.4f, 0.0f, 1.0f);
    // Message 1 is the finished respray with the amount spent; any other value reports money
    // lacking.
    if (gs.message == 1) {
        drawCenteredText(W, batch, 0.24f * H, 4.2f, pick(en, "NOVO EM FOLHA", "GOOD AS NEW"), {1.0f, 0.66f, 0.25f, a});
        drawCenteredText(W, batch, 0.24f * H + 40, 2.4f, printed("-$%d", gs.amount), faded(pale, a));
    } else {
        drawCenteredText(W, batch, 0.24f * H, 2.8f,
                printed("%s%d", pick(en, "DINHEIRO INSUFICIENTE: $", "NOT ENOUGH MONEY: $"), gs.amount), faded(red, a));
    }
}

void drawResultBanner(UiBatch& batch, const Game& game, float W, float H, bool en) {
    const Career& c = game.career;
    // Nothing shows without time left or with code 0; codes the switch does not list return from
    // it.
    if (c.resultTime <= 0 || c.resultCode == 0) return;
    // Fades out over the last 0.5 s.
    float a = std::clamp(2 * c.resultTime, 0.0f, 1.0f);
    const MissionDef* row = rowAt(missionTable(), c.resultIndex);
    // An index outside the table leaves the mission name empty.
    std::string name = row ? pick(en, row->titlePt, row->titleEn) : "";
    std::string amount = std::to_string(c.resultAmount);
    std::string title, subtitle;
    Vec4 colour = pink;
    switch (c.resultCode) {
        case ResultStarted:
            title = name;
            subtitle = pick(en, "VALENDO!", "GO!");
            break;
        case ResultCheckpoint: title = "CHECKPOINT"; break;
        case ResultPassed:
            title = pick(en, "MISSAO CONCLUIDA", "MISSION PASSED");
            subtitle = "+$" + amount;
            colour = green;
            break;
        case ResultFailed:
            title = pick(en, "MISSAO FALHOU", "MISSION FAILED");
            subtitle = name;
            colour = red;
            break;
        case ResultShell:
            title = pick(en, "CONCHA ENCONTRADA", "SEASHELL FOUND");
            subtitle = amount + " / " + std::to_string(shellTable().size()) + "  +$100";
            break;
        case ResultAllShells:
            title = pick(en, "TODAS AS CONCHAS", "ALL SEASHELLS");
            subtitle = "+$" + amount;
            colour = amber;
            break;
        case ResultAllMissions:
            title = pick(en, "PELIMAR E SUA", "PELIMAR IS YOURS");
            subtitle = "+$" + amount;
            colour = amber;
            break;
        // Death and arrest have no title, so their subtitle takes the title's place, lower on
        // screen at 0.62 of the height.
        case ResultDied:
            subtitle = pick(en, "CONTA DO HOSPITAL -$", "HOSPITAL BILL -$") + amount;
            colour = red;
            break;
        case ResultArrested:
            subtitle = pick(en, "FIANCA -$", "BAIL -$") + amount;
            colour = red;
            break;
        case ResultPassedAgain:
            title = pick(en, "CONCLUIDA DE NOVO", "PASSED AGAIN");
            subtitle = "+$" + amount;
            colour = green;
            break;
        case ResultSight: {
            const Sight* sight = rowAt(sightsTable(), c.resultIndex);
            title = pick(en, "PONTO TURISTICO", "SIGHT VISITED");
            subtitle = std::string(sight ? pick(en, sight->namePt, sight->nameEn) : "") + "  +$" + amount;
            colour = cyan;
            break;
        }
        case ResultLoot:
            title = c.resultIndex == CargoGold    ? pick(en, "OURO COLETADO", "GOLD COLLECTED")
                    : c.resultIndex == CargoGoods ? pick(en, "ITENS RECUPERADOS", "GOODS RECOVERED")
                                                  : pick(en, "CONTRABANDO COLETADO", "CONTRABAND COLLECTED");
            subtitle = pick(en, "VALOR DE VENDA $", "SALE VALUE $") + amount;
            colour = amber;
            break;
        case ResultPackFull:
            title = pick(en, "NAO CABE NA MOCHILA", "WON'T FIT IN THE PACK");
            subtitle = pick(en, "ESCOLHA UMA CAIXA MAIS LEVE", "CHOOSE A LIGHTER CACHE");
            colour = amber;
            break;
        default: return;
    }
    // Paid results append any loot value the pack secured.
    bool paid = c.resultCode == ResultPassed || c.resultCode == ResultAllMissions || c.resultCode == ResultPassedAgain;
    if (paid && c.packValueSecured > 0)
        subtitle += pick(en, "  /  SAQUE ENTREGUE $", "  /  LOOT SECURED $") + std::to_string(c.packValueSecured);
    float y = (c.resultCode == ResultDied || c.resultCode == ResultArrested) ? 0.62f * H : 0.24f * H;
    // The checkpoint title is smaller; the subtitle sits 44 units below a title or takes its place
    // when there is none.
    if (!title.empty()) drawCenteredText(W, batch, y, c.resultCode == ResultCheckpoint ? 3.2f : 5.0f, title, faded(colour, a));
    if (!subtitle.empty()) drawCenteredText(W, batch, title.empty() ? y : y + 44, 2.6f, subtitle, faded(pale, a));
}

void drawLootPanel(UiBatch& batch, const Game& game, float W, float H, bool en) {
    const Career& c = game.career;
    bool operation = operationActive(c);
    // Needs a loot spot in range and either a hold in progress or an operation running.
    if (c.lootSpot < 0 || c.lootSpot >= lootSpotCount || !(c.lootHold > 0 || operation)) return;
    const LootSpot& r = lootSpots[size_t(c.lootSpot)];
    float X = (W - 302) / 2, Y = H - 137;
    fillRect(batch, X, Y, 302, 48, hudPanel);
    const char* word = r.cargoKind == CargoGold    ? pick(en, "OURO", "GOLD")
                       : r.cargoKind == CargoGoods ? pick(en, "ITENS", "SUPPLIES")
                                                   : pick(en, "CONTRABANDO", "CONTRABAND");
    // During an operation the line shows the load and turns red when it would take the pack past
    // capacity.
    if (operation)
        drawText(batch, X + 14, Y + 9, 1.48f,
                 printed(pick(en, "%s $%d  /  PESO %d", "%s $%d  /  LOAD %d"), word, r.value, r.weight),
                 r.weight + packWeight(c) > packCapacity ? red : amber);
    else
        drawText(batch, X + 14, Y + 9, 1.48f, printed("%s $%d", word, r.value), amber);
    // The bar fills over the spot's own hold time in an operation and over 1.25 s otherwise.
    float hold = operation ? r.holdTime : 1.25f;
    fillRect(batch, X + 14, Y + 33, 274, 5, {0.24f, 0.23f, 0.18f, 1.0f});
    fillRect(batch, X + 14, Y + 33, std::clamp(c.lootHold / hold, 0.0f, 1.0f) * 274, 5, amber);
}

}

// Rounds up so the clock reads whole seconds left: 59.2 s shows 1:00, and negative time shows
// 0:00.
std::string missionClockText(float timeLeft) {
    int s = int(std::max(0.0f, std::ceil(timeLeft)));
    return printed("%d:%02d", s / 60, s % 60);
}

// Greedy word wrap at single spaces. A word that would push the line past width starts a new line;
// a word longer than width stays whole on its own line. With width 10, "AB CD EFGHIJ": "AB CD" has
// 5 characters, and adding " EFGHIJ" would make 12, so the lines are "AB CD" and "EFGHIJ".
std::vector<std::string> wrapWords(std::string_view text, int width) {
    std::vector<std::string> lines;
    std::string current;
    size_t at = 0;
    // The <= lets the loop read the word after the last space; at = end + 1 then passes the size
    // and ends it. Empty text yields no lines.
    while (at <= text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(at, end - at);
        if (!current.empty() && current.size() + 1 + word.size() > size_t(width)) {
            lines.push_back(current);
            current.clear();
        }
        if (!current.empty()) current += ' ';
        current += word;
        at = end + 1;
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

float dialogueBoxWidth(float W) { return std::min(1000.0f, W - 60); }
// Characters per line from the box width less 44 units of margin, at 11.1 units a character and at
// least 12: a 1280-wide screen gives a 1000-unit box and 86 characters.
int dialogueWrapWidth(float W) { return std::max(12, int((dialogueBoxWidth(W) - 44) / 11.1f)); }

// Draws the career's panels in this order, so later ones cover earlier ones. Without a player the
// position is (0, 0); p holds world (x, z).
void drawMissionHud(UiBatch& batch, const Game& game, const FrameInfo& frame, float W, float H) {
    const Career& c = game.career;
    bool en = frame.english;
    const Transform* t = game.playerTransform();
    Vec2 p = t ? Vec2{t->position.x, t->position.z} : Vec2{};
    // A running mission whose index lies outside the table draws no panel and no start card.
    if (c.activeMission >= 0) {
        if (const MissionDef* row = rowAt(missionTable(), c.activeMission))
            drawActiveMission(batch, game, *row, p, W, H, en);
    } else {
        drawStartCard(batch, game, p, W, H, en);
    }
    drawDialogue(batch, game, W, H, en);
    drawGarage(batch, game, W, H, en);
    drawResultBanner(batch, game, W, H, en);
    drawLootPanel(batch, game, W, H, en);
}

}
