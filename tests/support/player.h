// Runs of the real program for one player: a home folder, and the config and
// data folders inside it, kept from one run to the next (removed with the
// object).
#pragma once

#include <string>
#include <vector>

#include "tests/support/call_log.h"
#include "tests/support/run_vorna.h"

class PlayerHome {
public:
    PlayerHome();
    ~PlayerHome();
    PlayerHome(const PlayerHome&) = delete;
    PlayerHome& operator=(const PlayerHome&) = delete;

    std::string SettingsFile() const { return config + "/vorna/settings.ini"; }
    std::string ScoresFile() const { return data + "/vorna/scores.txt"; }
    std::string CallLog() const { return root + "/calls.log"; }

    // The real program with this player's folders, headless, with the
    // recording plug-in logging to CallLog() unless `options` names a
    // plug-in or renderer of its own, or a log (an empty name: none). The
    // log of an earlier run is removed first.
    ProcessResult Run(RunOptions options) const;
    // The same with `script` (the key script's text) fed at a fixed step.
    ProcessResult Play(const std::string& script, long frames, std::vector<std::string> extraArgs = {},
                       std::vector<std::pair<std::string, std::string>> extraEnv = {}) const;

    std::string root;    // a scratch folder of the test's own
    std::string home;    // HOME
    std::string config;  // XDG_CONFIG_HOME
    std::string data;    // XDG_DATA_HOME
};

// A data folder in `parent` holding the built game data with `levelFile` as
// its level file.
std::string MakeDataFolder(const std::string& parent, const std::string& levelFile);

// A level file of `count` short levels: one tag right beside the start, a
// pen in a far corner, 60 seconds, under `name` and `difficulty`.
std::string ShortLevels(int count, const std::string& name = "Short", const std::string& difficulty = "Easy");

// Adds a press of `key` before frame `frame` and its release before the
// next to a key script.
void PressKey(std::string& script, int frame, const char* key);

// The texts drawn in each frame of a call log, as the font reads back
// (capitals): element 0 is frame 1.
using FrameTexts = std::vector<std::vector<std::string>>;
FrameTexts TextsByFrame(const std::vector<RecordedCall>& calls);
FrameTexts TextsByFrame(const std::string& callLog);

bool HasText(const std::vector<std::string>& texts, const std::string& text);
// The first frame from `from` on (counted from 1) that shows `text`; 0 when
// none does.
int FirstFrameWith(const FrameTexts& frames, const std::string& text, int from = 1);
// The texts of frame `frame` (from 1); none past the end.
std::vector<std::string> TextsOf(const FrameTexts& frames, int frame);

// The highlighted line of the main menu or the setup page in frame `frame`
// (the selectable line drawn white); empty when there is none.
std::string HighlightedLine(const std::vector<RecordedCall>& calls, int frame);
