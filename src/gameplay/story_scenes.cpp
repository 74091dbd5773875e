// The lines of the story, Portuguese first. Texts are upper-case ASCII, since
// the HUD's block font has no lower case and no accents.
#include <array>

#include "gameplay/story.h"

namespace dv {

namespace {

// These are speaker indices into speakers. velkano shares index 0 with playerSpeaker, so the
// player's lines take this name and colour.
constexpr uint8_t velkano = 0;
constexpr uint8_t dante = 1;
constexpr uint8_t lia = 2;
constexpr uint8_t kiko = 3;
constexpr uint8_t celeste = 4;
// brandt is the last index, 5, which is speakerCount − 1.
constexpr uint8_t brandt = 5;

// Holds a speaker's display name and text colour; the colour channels given here lie between 0 and
// 1.
struct Speaker {
    const char* name;
    Vec3 colour;
};

// Indexed by the speaker numbers above, so its order must match them. Its size, speakerCount,
// makes an extra entry fail to compile. It sits in the unnamed namespace, so only speakerName and
// speakerColor below read it.
constexpr std::array<Speaker, speakerCount> speakers{{
    {"VELKANO", {0.42f, 0.95f, 0.92f}},
    {"DANTE", {1, 0.66f, 0.25f}},
    {"LIA", {1, 0.45f, 0.52f}},
    {"KIKO", {0.62f, 0.95f, 0.38f}},
    {"CELESTE AMBAR", {1, 0.8f, 0.36f}},
    {"CAPITAO BRANDT", {0.55f, 0.66f, 1}},
}};

// Dante hands over his prototype and sends the player on to Lia.
StoryScene welcomeToAmberPort() {
    // Story step 0. Each line is a speaker index followed by the Portuguese and then the English
    // text of one sentence, both in upper-case ASCII for the HUD font.
    StoryScene s;
    s.intro = {
        {dante, "VELKANO! FINALMENTE. OLHA SO ESSA BELEZA.", "VELKANO! FINALLY. TAKE A LOOK AT THIS BEAUTY."},
        {velkano, "UM VOLT X? ISSO NEM CHEGOU NAS LOJAS.", "A VOLT X? THAT ISN'T EVEN IN THE SHOPS YET."},
        {dante, "PROTOTIPO. ELETRICO, SILENCIOSO E CARO DEMAIS.", "A PROTOTYPE. ELECTRIC, SILENT AND FAR TOO EXPENSIVE."},
        {dante, "LEVE ATE MINHA OFICINA NOVA NO AMBAR, PELA PONTE NOVA.",
         "TAKE IT TO MY NEW GARAGE IN AMBER PORT, OVER THE NEW BRIDGE."},
        {velkano, "E SE A BATERIA ACABAR NO MEIO DA PONTE?", "AND IF THE BATTERY DIES HALFWAY ACROSS?"},
        {dante, "DETALHES, DETALHES. ACELERA!", "DETAILS, DETAILS. HIT IT!"},
    };
    // Cues at 1 and 3 checkpoints passed, listed in rising trigger order. The second cue holds two
    // lines from two speakers.
    s.cues = {
        {1, {{dante, "SIGA A AVENIDA ATE A PONTE. NEM UM ARRANHAO!", "FOLLOW THE AVENUE TO THE BRIDGE. NOT ONE SCRATCH!"}}},
        {3,
         {{velkano, "DAQUI DE CIMA DA PARA VER O AMBAR INTEIRO.", "FROM UP HERE I CAN SEE ALL OF AMBER PORT."},
          {dante, "A OFICINA FICA DEPOIS DA CURVA, VELKANO.", "THE GARAGE IS JUST PAST THE BEND, VELKANO."}}},
    };
    // Closes step 0 by sending the player to Lia, who speaks the intro of the next scene.
    s.outro = {
        {dante, "INTEIRO! EU SABIA QUE PODIA CONFIAR EM VOCE.", "NOT A SCRATCH! I KNEW I COULD TRUST YOU."},
        {dante, "A LIA DA CLINICA PRECISA DE UM MOTORISTA. PROCURE POR ELA.",
         "LIA AT THE CLINIC NEEDS A DRIVER. GO AND FIND HER."},
        {velkano, "OUTRO FAVOR? NINGUEM PAGA A GASOLINA NESTA ILHA?", "ANOTHER FAVOUR? DOES ANYONE HERE PAY FOR GAS?"},
        {dante, "ELA PAGA MELHOR DO QUE EU, VELKANO.", "SHE PAYS BETTER THAN I DO, VELKANO."},
    };
    return s;
}

// Lia's blood run, and the first word of Brandt.
StoryScene onCall() {
    // Story step 1: a four-line intro, one cue after the first checkpoint and a four-line outro.
    StoryScene s;
    s.intro = {
        {lia, "VELKANO! O DANTE DISSE QUE VOCE SABE DIRIGIR.", "VELKANO! DANTE SAYS YOU CAN DRIVE."},
        {lia, "MEU MOTORISTA SUMIU DEPOIS DE DIZER NAO AO CAPITAO BRANDT.",
         "MY DRIVER VANISHED AFTER HE SAID NO TO CAPTAIN BRANDT."},
        {velkano, "QUEM E ESSE BRANDT?", "WHO IS THIS BRANDT?"},
        {lia, "O CHEFE DA POLICIA DO PORTO. AGORA PEGUE O SANGUE NA CLINICA.",
         "THE HARBOUR POLICE CHIEF. NOW PICK UP THE BLOOD AT THE CLINIC."},
    };
    s.cues = {
        {1, {{lia, "O SANGUE ESTA A BORDO. O HOSPITAL DO CENTRO ESPERA.", "THE BLOOD IS ON BOARD. DOWNTOWN HOSPITAL IS WAITING."}}},
    };
    // The outro hands the player on to Kiko, speaker 3, whose scene follows as step 2.
    s.outro = {
        {lia, "CHEGOU A TEMPO. OS MEDICOS AGRADECEM.", "RIGHT ON TIME. THE DOCTORS THANK YOU."},
        {velkano, "E O SEU MOTORISTA? ALGUEM PROCUROU POR ELE?", "AND YOUR DRIVER? HAS ANYONE LOOKED FOR HIM?"},
        {lia, "A POLICIA DO PORTO DIZ QUE NAO HA NADA A FAZER.", "THE HARBOUR POLICE SAY THERE IS NOTHING TO BE DONE."},
        {lia, "FALE COM O KIKO. ELE SABE TUDO O QUE RODA NESTAS RUAS.",
         "TALK TO KIKO. HE KNOWS EVERYTHING THAT MOVES ON THESE STREETS."},
    };
    return s;
}

// Kiko's race, paid for with what he knows about Celeste's trucks.
StoryScene amberStreetRace() {
    // Story step 2.
    StoryScene s;
    s.intro = {
        {kiko, "ENTAO VOCE E O NOVO PILOTO DO DANTE?", "SO YOU'RE DANTE'S NEW DRIVER?"},
        {kiko, "UMA VOLTA NA ILHA NO MEU FORMULA PL. BATA O RELOGIO E EU CONTO O QUE SEI.",
         "ONE LAP OF THE ISLAND IN MY FORMULA PL. BEAT THE CLOCK AND I TELL YOU WHAT I KNOW."},
        {velkano, "E SE EU PERDER?", "AND IF I LOSE?"},
        {kiko, "AI VOCE LAVA O CARRO, VELKANO.", "THEN YOU WASH THE CAR, VELKANO."},
    };
    // Cues at 2 and 5 checkpoints, each a single line from speaker 3.
    s.cues = {
        {2, {{kiko, "CUIDADO NA CURVA DO NORTE! ESSE CARRO NAO PERDOA.", "WATCH THE NORTH BEND! THIS CAR FORGIVES NOTHING."}}},
        {5, {{kiko, "ULTIMA RETA! NAO ME ENVERGONHE AGORA.", "LAST STRAIGHT! DON'T EMBARRASS ME NOW."}}},
    };
    // The outro names Celeste's trucks, which the intro and cue of step 4 take up.
    s.outro = {
        {kiko, "NADA MAL PARA UM NOVATO. PROMESSA E PROMESSA.", "NOT BAD FOR A ROOKIE. A PROMISE IS A PROMISE."},
        {kiko, "OS CAMINHOES DE LIXO DA CELESTE AMBAR VAO AO PATIO DE CARGAS TODA NOITE.",
         "CELESTE AMBAR'S GARBAGE TRUCKS GO TO THE FREIGHT DEPOT EVERY NIGHT."},
        {kiko, "COM ESCOLTA DA POLICIA. QUEM ESCOLTA LIXO?", "WITH A POLICE ESCORT. WHO ESCORTS GARBAGE?"},
        {velkano, "ALGUEM QUE TEM MUITO A ESCONDER.", "SOMEONE WITH A LOT TO HIDE."},
    };
    return s;
}

// Dante's garage burns and nobody comes but the player.
StoryScene fireAtTheDocks() {
    // Story step 3, the only one of the six scenes that sets burningGarage.
    StoryScene s;
    s.intro = {
        {lia, "VELKANO! A OFICINA DO DANTE ESTA PEGANDO FOGO!", "VELKANO! DANTE'S GARAGE IS ON FIRE!"},
        {velkano, "E OS BOMBEIROS?", "WHERE ARE THE FIREFIGHTERS?"},
        {lia, "NINGUEM ATENDE. O CAMINHAO DELES ESTA PARADO AQUI. VAI!",
         "NOBODY ANSWERS. THEIR ENGINE IS PARKED RIGHT HERE. GO!"},
    };
    // Cues at 3 and 5 checkpoints, both spoken by speaker 1.
    s.cues = {
        {3, {{dante, "TEM FUMACA POR TODA PARTE. ANDA LOGO!", "THERE IS SMOKE EVERYWHERE. HURRY UP!"}}},
        {5, {{dante, "ESTOU VENDO AS SIRENES! AQUI, ATRAS DA OFICINA!", "I SEE THE SIRENS! OVER HERE, BEHIND THE GARAGE!"}}},
    };
    // The outro ends on the player naming Brandt, speaker 5, who first speaks aloud in the cue of
    // step 4.
    s.outro = {
        {dante, "O FOGO APAGOU. A OFICINA SE FOI, MAS O VOLT X ESTA SALVO.",
         "THE FIRE IS OUT. THE GARAGE IS GONE, BUT THE VOLT X IS SAFE."},
        {dante, "OLHA O QUE ACHEI NAS CINZAS: UM DISTINTIVO DA POLICIA DO PORTO.",
         "LOOK WHAT I FOUND IN THE ASHES: A HARBOUR POLICE BADGE."},
        {velkano, "BRANDT DE NOVO. ISSO NAO FOI ACIDENTE.", "BRANDT AGAIN. THIS WAS NO ACCIDENT."},
    };
    s.burningGarage = 1;
    return s;
}

// The garbage truck, Brandt on the radio and Celeste's secret.
StoryScene celestesCargo() {
    // Story step 4. Its single cue, at 2 checkpoints, holds two lines, the second from speaker 5
    // over the police radio.
    StoryScene s;
    s.intro = {
        {kiko, "O CAMINHAO DE LIXO ESTA PARADO NO AMBAR. SEM MOTORISTA.",
         "THE GARBAGE TRUCK IS PARKED IN AMBER PORT. NO DRIVER."},
        {velkano, "ENTAO AGORA ELE E MEU.", "THEN IT'S MINE NOW."},
        {kiko, "QUATRO TONELADAS. FREIE CEDO, VELKANO.", "FOUR TONS. BRAKE EARLY, VELKANO."},
    };
    s.cues = {
        {2,
         {{lia, "O RADIO DA POLICIA ESTA FERVENDO. ELES SABEM DO CAMINHAO.",
           "THE POLICE RADIO IS BUZZING. THEY KNOW ABOUT THE TRUCK."},
          {brandt, "TODAS AS UNIDADES: CAMINHAO DE LIXO ROUBADO. NINGUEM TOCA NA CARGA.",
           "ALL UNITS: STOLEN GARBAGE TRUCK. NOBODY TOUCHES THE LOAD."}}},
    };
    // This outro is the first place where speaker 4 speaks.
    s.outro = {
        {celeste, "ENTAO E VOCE QUE ANDA MEXENDO NO MEU LIXO.", "SO YOU'RE THE ONE GOING THROUGH MY GARBAGE."},
        {velkano, "O QUE TEM NESSE CAMINHAO, CELESTE?", "WHAT IS IN THIS TRUCK, CELESTE?"},
        {celeste, "O LIVRO-CAIXA DO BRANDT. CADA PROPINA DO PORTO, ANOTADA.",
         "BRANDT'S LEDGER. EVERY BRIBE IN THE HARBOUR, WRITTEN DOWN."},
        {celeste, "ELE ME OBRIGAVA A GUARDAR. AGORA E SEU.", "HE MADE ME KEEP IT HIDDEN. NOW IT'S YOURS."},
    };
    return s;
}

// The ledger brings Brandt down, and his men come for the Volt X.
StoryScene theCaptain() {
    // Story step 5, the last. Its cues list stays empty, so the scene is intro and outro only.
    StoryScene s;
    // Speaker 5 speaks in this intro, not only in a cue.
    s.intro = {
        {lia, "O LIVRO-CAIXA CHEGOU AO JUIZ. HA UM MANDADO CONTRA O BRANDT.",
         "THE LEDGER REACHED THE JUDGE. THERE IS A WARRANT FOR BRANDT."},
        {brandt, "TODAS AS UNIDADES: O VOLT X. QUERO ESSE CARRO PARADO!", "ALL UNITS: THE VOLT X. I WANT THAT CAR STOPPED!"},
        {velkano, "ELE AINDA TEM OS HOMENS DELE.", "HE STILL HAS HIS MEN."},
        {dante, "ENTAO MOSTRE A ELES O QUE O VOLT X FAZ, VELKANO.", "THEN SHOW THEM WHAT THE VOLT X CAN DO, VELKANO."},
    };
    // Four outro lines from four different speakers close the story.
    s.outro = {
        {lia, "BRANDT FOI PRESO NO CAIS. OS HOMENS DELE DESISTIRAM.", "BRANDT WAS ARRESTED AT THE DOCKS. HIS MEN GAVE UP."},
        {celeste, "O AMBAR ESTA LIVRE DELE. FICO TE DEVENDO.", "AMBER PORT IS FREE OF HIM. I OWE YOU ONE."},
        {dante, "E O VOLT X VOLTOU SEM UM ARRANHAO. QUASE.", "AND THE VOLT X CAME BACK WITHOUT A SCRATCH. ALMOST."},
        {velkano, "PELIMAR NUNCA DORME. E EU TAMBEM NAO.", "PELIMAR NEVER SLEEPS. NEITHER DO I."},
    };
    return s;
}

}

// A function-local static, so the six scenes are built once, on the first call, and live until
// exit. Position k is story step k, so reordering this list would move dialogue to other missions.
const std::vector<StoryScene>& storyScenes() {
    static const std::vector<StoryScene> scenes = {welcomeToAmberPort(), onCall(),        amberStreetRace(),
                                                   fireAtTheDocks(),     celestesCargo(), theCaptain()};
    return scenes;
}

const char* speakerName(int speaker) {
    // Any speaker outside 0..5, whether negative or speakerCount and up, gets an empty name rather
    // than an out-of-bounds read.
    return speaker >= 0 && speaker < speakerCount ? speakers[size_t(speaker)].name : "";
}

// Uses the same range check as speakerName; unknown speakers fall back to white.
Vec3 speakerColor(int speaker) {
    return speaker >= 0 && speaker < speakerCount ? speakers[size_t(speaker)].colour : Vec3{1, 1, 1};
}

}
