/*
 * Turns the class name of a scene's layer into two fixed lists: the effect files it may play and
 * the particle files it may burst. Each list is put together from groups that several scenes share
 * plus the scene's own names, and sits in a map that is built at the first question and kept until
 * the program ends. Both public functions go through one lookup and hand out references into these
 * maps, so asking again copies nothing. The shared groups are globals of this file, so neither
 * function may be called from the initializer of a global in another file, where the groups could
 * still be empty.
 */
#include "app/scene_sounds.h"

#include <map>

namespace {

using List = std::vector<std::string>;

// Every scene with a settings panel: its buttons.
const List kPanel = {"btn_click.mp3"};
// The praise lines (line 2 in both spellings the scenes use).
const List kPraise = {"awesome1.mp3",     "Excellent.mp3", "excellent.mp3",  "fantastic.mp3",
                      "good_job_01.mp3",  "nice.mp3",      "perfect-04.mp3", "Superb.mp3",
                      "well_done_01.mp3", "woow_01.mp3"};
// What the activity kit plays: picks, completions, the gauge, the end, the baby's laugh, protest
// and giggle.
const List kKit = {"item_pick_up.mp3", "particle.mp3",      "cheer_star.mp3",  "Claping.mp3",
                   "laughs_babby.mp3", "crying-10.mp3",     "poke_giggle.mp3", "poke_sniffle.mp3",
                   "tools_comes.mp3",  "tool_fly_back.mp3", "PanelIn.mp3",     "PanelOut.mp3"};

// A mini-game's finale.
const List kFinale = {"cheer_star.mp3"};

// Copies the parts in the order given, then the scene's own names. For PikabooView that is 1 panel
// sound, 10 praise lines, 1 finale sound and 1 own, 13 in all. Nothing is sorted or merged, so a
// name found in two parts would stand in the result twice. The parts come as pointers because an
// initializer list of List values would copy each group first; none may be null.
List join(std::initializer_list<const List*> parts, List own) {
    List out;
    for (const List* p : parts) out.insert(out.end(), p->begin(), p->end());
    out.insert(out.end(), own.begin(), own.end());
    return out;
}

// The keys are compared exactly, upper and lower case included, so a renamed layer class needs its
// key changed here too, or its scene silently gets the empty list. File names are kept just as
// written: Drop.mp3 and drop.mp3 are two different entries.
const std::map<std::string, List>& table() {
    static const std::map<std::string, List> t = {
        {"LoadingScreen", {}},
        {"MainScreen", join({&kPanel}, {"button_mathutaru_2.mp3", "poke_giggle.mp3", "poke_squeak.mp3"})},
        {"LevelScreen", join({&kPanel}, {"category_selection_1.mp3"})},
        {"MiniLevelScreen", join({&kPanel}, {"Drop.mp3", "category_selection_1.mp3"})},
        {"BathView",
         join({&kPanel, &kPraise, &kKit},
              {"Drop_Effectt.mp3", "item_back_to_place_2.mp3", "shower_water.mp3", "snd_Shower.mp3",
               "snd_Soap_Rub.mp3", "soap_and_shampoo_rubbing.mp3", "splash_on_water.mp3"})},
        {"DaycareView",
         join({&kPanel, &kPraise, &kKit},
              {"Hair_comb.mp3", "Hair_dryer_sfx.mp3", "close_popup.mp3", "crying_baby.mp3", "drop.mp3",
               "item_in_bin.mp3", "laughs-08.mp3", "mini_particles.mp3", "nail_clipper.mp3",
               "pick_up_tissue.mp3", "pop_up_open.mp3", "powder1.mp3", "towel_face_clean.mp3"})},
        {"DoctorView", join({&kPanel, &kPraise, &kKit},
                            {"Germ_kill_4.mp3", "close_popup.mp3", "drink.mp3", "drop.mp3", "ear_testing.mp3",
                             "eat.mp3", "fever_check.mp3", "item_back_to_place_2.mp3", "machine_button.mp3",
                             "pop_up_open.mp3", "spray.mp3", "syrup_sound.mp3"})},
        {"DressupView", join({&kPanel, &kPraise, &kKit}, {"item_selection_1.mp3", "item_selection_3.mp3"})},
        {"EatingView",
         join({&kPanel, &kPraise, &kKit},
              {"Blending_End.mp3", "Blending_Start.mp3", "HouseFan.mp3", "IH19_knifeMOve (1).mp3", "eat.mp3",
               "ice_break_04.mp3", "item_back_to_place_2.mp3", "machine_button.mp3", "oven_ready.mp3",
               "shake_salt.mp3", "towel_face_clean.mp3"})},
        {"SleepingView", join({&kPanel, &kPraise, &kKit},
                              {"item_back_to_place_2.mp3", "item_in_bin.mp3", "radio_lullaby.mp3"})},
        {"BabyPlay_View",
         join({&kPanel, &kPraise, &kKit}, {"AirPump.mp3", "Join_wire.mp3", "Tool_Exit.mp3",
                                           "needle_stitch.mp3", "item_back_to_place_2.mp3"})},
        {"MemoryMatchView",
         join({&kPanel, &kPraise, &kFinale}, {"Wrong_tap.wav", "particle.mp3", "card_flip.mp3"})},
        {"PikabooView", join({&kPanel, &kPraise, &kFinale}, {"laughs_babby.mp3"})},
        {"BaloonPopView", join({&kPanel, &kPraise, &kFinale}, {"Balloon.mp3"})},
    };
    return t;
}

// Every activity's completion burst and the tools' sparkle.
const List kKitParticles = {"explosion23.plist", "All_tool_final_pa.plist"};

// Scenes without bursts, such as MainScreen, simply have no row. The activities start from the two
// kit files and add their own, so BathView ends up with 2 + 5 = 7; DressupView adds none and takes
// a plain copy of the kit list.
const std::map<std::string, List>& particleTable() {
    static const std::map<std::string, List> t = {
        {"LevelScreen", {"Inner_level.plist"}},
        {"MiniLevelScreen", {"Inner_level.plist"}},
        {"BathView",
         join({&kKitParticles}, {"Flower_Put.plist", "Nik_Blue_water_2.plist", "ShowerPartcle.plist",
                                 "bubblesSoap.plist", "water_splash.plist"})},
        {"DaycareView", join({&kKitParticles}, {"cleanParticles.plist", "comb_shine.plist", "hairdryer.plist",
                                                "powderDust.plist", "smellyParts.plist"})},
        {"DoctorView", join({&kKitParticles}, {"Multi_germs.plist", "spray.plist"})},
        {"EatingView",
         join({&kKitParticles}, {"Egg_Bowl_Particle.plist", "Fan_Air.plist", "Salt_particle.plist"})},
        {"SleepingView", join({&kKitParticles}, {"Multi_germs.plist", "music_node_Multi.plist"})},
        {"DressupView", kKitParticles},
        {"BabyPlay_View", join({&kKitParticles}, {"Blue_Wire_Particle.plist", "Red_Wire_Particle.plist",
                                                  "Green_Wire_Particle.plist"})},
        {"MemoryMatchView", {"explosion23.plist"}},
        {"PikabooView", {"explosion23.plist", "Star.plist"}},
        {"BaloonPopView", {"explosion23.plist", "Complt.plist"}},
    };
    return t;
}

// Searches with find because the map is const and an unknown name must not add a row. The result
// refers into the map passed in, so that map has to outlive it, as both static tables do.
const List& lookUp(const std::map<std::string, List>& t, const std::string& className) {
    // Static, so that the reference returned for an unknown name stays valid after the call.
    static const List none;
    auto it = t.find(className);
    return it == t.end() ? none : it->second;
}

}  // namespace

const std::vector<std::string>& sceneParticles(const std::string& className) {
    return lookUp(particleTable(), className);
}

const std::vector<std::string>& sceneSounds(const std::string& className) {
    return lookUp(table(), className);
}
