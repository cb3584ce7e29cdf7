// The players' options and the checked scores file: round trips, clamped options, refused records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/config.h"
#include "game/gamefiles.h"
#include "game/gamestate.h"
#include "game/integritykeys.h"
#include "gamefilesfixture.h"

namespace {

// Replaces the first match of `from`; the test fails when there is none.
std::string Replaced(std::string text, std::string const& from, std::string const& to)
{
    size_t const at = text.find(from);
    // ASSERT_NE cannot be used in a function that returns a value, so the test carries on after a
    // failure and the check below keeps replace from throwing on npos.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

std::string Player(std::string const& attributes) { return "<player " + attributes + "></player>"; }

}  // namespace

using OptionsTest = GameFilesTest;
using ScoresTest = GameFilesTest;

TEST_F(OptionsTest, FirstRunKeepsEveryDefault)
{
    // The temporary user folder holds neither file yet, so both loads take the path for a missing
    // file.
    LoadOptionsData();
    LoadHighScore();
    for (unsigned slot = 0; slot < kPlayerSlots; ++slot) {
        EXPECT_STREQ(PlayerName[slot], "Player");
        EXPECT_EQ(reelCount[slot], 5u);
        EXPECT_EQ(soundVolume[slot], 75);
        EXPECT_TRUE(fullScreen[slot]);
        // A missing scores file leaves 5000, whereas a slot for which an existing file has no
        // valid record gets 2000 in the tests below.
        EXPECT_EQ(Score[slot], 5000);
        EXPECT_EQ(BankBalance[slot], -5000);
    }
    EXPECT_EQ(ValidScores, 0u);
}

TEST_F(OptionsTest, EverySlotSurvivesARoundTrip)
{
    for (unsigned slot = 0; slot < kPlayerSlots; ++slot) {
        std::snprintf(PlayerName[slot], kPlayerNameSize, "Name %u", slot);
        // The values stay within the limits applied on load: reels cycle through 5, 6 and 7, sound
        // runs from 0 to 90 and music from 100 down to 91.
        reelCount[slot] = 5 + slot % 3;
        soundVolume[slot] = int32_t(slot * 10);
        musicVolume[slot] = int32_t(100 - slot);
        FeatureTimerInterval[slot] = 1 + slot;
        fullScreen[slot] = slot % 2;
        // Different remainders tell flags apart: ultraFastMode is on in slots 0, 3, 6 and 9,
        // playVoiceovers in 1, 4 and 7, so mixing up those two would show.
        ultraFastMode[slot] = slot % 3 == 0;
        playGeneralSounds[slot] = slot % 4 == 0;
        playWinMusic[slot] = slot % 5 == 0;
        playFeatureMusic[slot] = slot % 2 == 0;
        playVoiceovers[slot] = slot % 3 == 1;
        playScatterLand[slot] = slot % 4 == 1;
        winCounterOn[slot] = slot % 5 == 1;
        autoplayOffAfterFeature[slot] = slot % 2 == 1;
    }
    // The quotes, ampersand and angle brackets have a meaning in XML, so this name comes back
    // whole only if it is escaped on save and unescaped on load.
    std::strcpy(PlayerName[9], "Q \"x\" & <y> 'z'");
    SaveOptionsData();
    std::string const text = UserFile("options.xml");
    // The root element has an empty name, and each attribute stands on its own line.
    EXPECT_EQ(text.substr(0, 30), "<>\n    <player\n        name=\"N");
    EXPECT_EQ(text.substr(text.size() - 4), "</>\n");

    ResetGameState();
    LoadOptionsData();
    for (unsigned slot = 0; slot < kPlayerSlots; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(std::string(PlayerName[slot]), slot == 9 ? "Q \"x\" & <y> 'z'" : "Name " + std::to_string(slot));
        EXPECT_EQ(reelCount[slot], 5 + slot % 3);
        EXPECT_EQ(soundVolume[slot], int32_t(slot * 10));
        EXPECT_EQ(musicVolume[slot], int32_t(100 - slot));
        EXPECT_EQ(FeatureTimerInterval[slot], 1 + slot);
        EXPECT_EQ(fullScreen[slot], slot % 2 == 1);
        EXPECT_EQ(ultraFastMode[slot], slot % 3 == 0);
        EXPECT_EQ(playGeneralSounds[slot], slot % 4 == 0);
        EXPECT_EQ(playWinMusic[slot], slot % 5 == 0);
        EXPECT_EQ(playFeatureMusic[slot], slot % 2 == 0);
        EXPECT_EQ(playVoiceovers[slot], slot % 3 == 1);
        EXPECT_EQ(playScatterLand[slot], slot % 4 == 1);
        EXPECT_EQ(winCounterOn[slot], slot % 5 == 1);
        EXPECT_EQ(autoplayOffAfterFeature[slot], slot % 2 == 1);
    }
}

TEST_F(OptionsTest, OutOfRangeValuesAreClampedOnLoad)
{
    struct Case {
        char const* attributes;
        unsigned reels;
        int32_t sound;
        unsigned autoplay;
    };
    // Sound is held to 0 to 100 and the timer to 1 to 3600, at the nearest limit. Reels outside 5
    // to 7 fall back to 5 instead, so 8 gives 5 and not 7. Text that is no number, as in the last
    // sound, counts as 0.
    Case const cases[] = {
        {"reels=\"6\" sound=\"40\" autoplayTimer=\"30\"", 6, 40, 30},
        {"reels=\"7\" sound=\"100\" autoplayTimer=\"3600\"", 7, 100, 3600},
        {"sound=\"40\" autoplayTimer=\"30\"", 5, 40, 30},  // no reels: five, not zero
        {"reels=\"4\" sound=\"150\" autoplayTimer=\"0\"", 5, 100, 1},
        {"reels=\"8\" sound=\"-3\" autoplayTimer=\"99999999999999\"", 5, 0, 3600},
        {"reels=\"-6\" sound=\"x\" autoplayTimer=\"-5\"", 5, 0, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.attributes);
        WriteUserFile("options.xml", "<>" + Player(c.attributes) + "</>");
        // The state is not reset between cases, so the case without reels starts from the 7 of the
        // case before it and proves that the load itself sets 5.
        LoadOptionsData();
        EXPECT_EQ(reelCount[0], c.reels);
        EXPECT_EQ(soundVolume[0], c.sound);
        EXPECT_EQ(FeatureTimerInterval[0], c.autoplay);
    }
}

TEST_F(OptionsTest, OnlyPlayerElementsFillSlotsAndTheRestKeepDefaults)
{
    std::string const longName(60, 'n');
    // The element that is not a player takes no slot, so Second lands in slot 1 and not in slot 2.
    WriteUserFile("options.xml", "<>" + Player("name=\"" + longName + "\" reels=\"6\"") +
                                     "<other reels=\"7\"></other>" + Player("name=\"Second\" reels=\"7\"") +
                                     Player("name=\"Third\" reels=\"6\"") + "</>");
    LoadOptionsData();
    // The 60 letters are cut to 49.
    EXPECT_EQ(std::string(PlayerName[0]), longName.substr(0, 49));
    EXPECT_EQ(reelCount[0], 6u);
    EXPECT_STREQ(PlayerName[1], "Second");
    EXPECT_EQ(reelCount[1], 7u);
    EXPECT_STREQ(PlayerName[2], "Third");
    for (unsigned slot = 3; slot < kPlayerSlots; ++slot) {
        EXPECT_STREQ(PlayerName[slot], "Player");
        EXPECT_EQ(reelCount[slot], 5u);
        EXPECT_EQ(soundVolume[slot], 75);
        EXPECT_TRUE(playGeneralSounds[slot]);
    }
}

// What such a file loads as is left open; the test asks only that the name ends within its buffer
// and the reel count stays between 5 and 7.
TEST_F(OptionsTest, DamagedFilesLoadWithoutHarm)
{
    char const* const texts[] = {"", "<", "<>", "<><player name=\"", "\xff\xfe\x00<>", "<player reels=\"6\"></player>"};
    for (char const* text : texts) {
        SCOPED_TRACE(text);
        WriteUserFile("options.xml", text);
        ResetGameState();
        LoadOptionsData();
        LoadHighScore();
        EXPECT_LT(std::strlen(PlayerName[0]), kPlayerNameSize);
        EXPECT_GE(reelCount[0], 5u);
        EXPECT_LE(reelCount[0], 7u);
    }
}

TEST_F(OptionsTest, SavesTooLargeToBeRealAreRefusedAsCorruptWithALogLine)
{
    // The limit is inclusive: 1048576 bytes are still read and 1048577 are refused.
    constexpr size_t kLimit = 1 << 20;
    std::strcpy(PlayerName[0], "Ann");
    Score[0] = 7777;
    PlayerHighScores[0] = 10;
    ValidScores = 1;
    SaveOptionsData();
    SaveHighScores();
    std::string const options = UserFile("options.xml");
    std::string const scores = UserFile("scores.xml");

    struct Case {
        size_t size;
        bool read;
    };
    for (Case const c : {Case{kLimit, true}, Case{kLimit + 1, false}}) {
        SCOPED_TRACE(c.size);
        // White space after the document leaves every record intact.
        WriteUserFile("options.xml", options + std::string(c.size - options.size(), ' '));
        WriteUserFile("scores.xml", scores + std::string(c.size - scores.size(), ' '));
        // The reset removes Ann and 7777 from memory, so seeing them again proves that the padded
        // files were read.
        ResetGameState();
        testing::internal::CaptureStderr();
        LoadOptionsData();
        LoadHighScore();
        std::string const log = testing::internal::GetCapturedStderr();
        EXPECT_STREQ(PlayerName[0], c.read ? "Ann" : "Player");
        // A refused scores file gives 2000, not the 5000 of a first run, because the file does
        // exist.
        EXPECT_EQ(Score[0], c.read ? 7777 : 2000);
        EXPECT_EQ(BankBalance[0], -5000);
        EXPECT_EQ(ValidScores, c.read ? 1u : 0u);
        // The log line must appear exactly when the file is refused, so the search result is
        // compared with the opposite of read.
        EXPECT_EQ(log.find("user:options.xml is too large") != std::string::npos, !c.read) << log;
        EXPECT_EQ(log.find("user:scores.xml is too large") != std::string::npos, !c.read) << log;
    }
}

TEST_F(ScoresTest, ScoresBanksAndHighScoresSurviveARoundTrip)
{
    for (unsigned slot = 0; slot < kPlayerSlots; ++slot) {
        Score[slot] = 1234.5 + slot;
        // Slot 0 gets a negative zero here, which compares equal to zero after the load.
        BankBalance[slot] = -100.25 * slot;
    }
    float const best[] = {900.75f, 250.5f, 10};
    std::copy(best, best + 3, PlayerHighScores);
    ValidScores = 3;
    SaveHighScores();
    // The player records come first and each opens with its checksum; the edits in a later test
    // rely on this when they replace the first match.
    EXPECT_EQ(UserFile("scores.xml").substr(0, 36), "<>\n    <playerScore\n        checksum");

    ResetGameState();
    LoadHighScore();
    for (unsigned slot = 0; slot < kPlayerSlots; ++slot) {
        EXPECT_DOUBLE_EQ(Score[slot], 1234.5 + slot);
        EXPECT_DOUBLE_EQ(BankBalance[slot], -100.25 * slot);
    }
    ASSERT_EQ(ValidScores, 3u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(PlayerHighScores[i], best[i]);
}

TEST_F(ScoresTest, MoneyTooLargeForAFloatKeepsItsCents)
{
    // Near this amount floats are 8 apart, so passing through one would give 123456792 and lose
    // more than the cents.
    Score[0] = 123456789.37;
    SaveHighScores();
    Score[0] = 0;
    LoadHighScore();
    EXPECT_DOUBLE_EQ(Score[0], 123456789.37);
}

// Records fill slots in the order in which they pass the check, so a refused one leaves no gap:
// the later ones move up and the last slot gets the default.
TEST_F(ScoresTest, AnEditedRecordIsRefusedAndTheNextOneMovesUp)
{
    for (unsigned slot = 0; slot < kPlayerSlots; ++slot)
        Score[slot] = 100.0 * (slot + 1);
    PlayerHighScores[0] = 500;
    PlayerHighScores[1] = 40;
    ValidScores = 2;
    SaveHighScores();
    std::string const saved = UserFile("scores.xml");

    struct Case {
        char const* what;
        std::string text;
        double firstScore;
        unsigned highScores;
    };
    // The checksum covers the text as written, not just the number: 100.0 for 100.00, a leading
    // space or swapped attributes are refused too. An edit to the first player record lets the 200
    // of the second move into slot 0; the edited high score leaves the players alone and drops
    // only itself.
    Case const cases[] = {
        {"a changed value", Replaced(saved, "score=\"100.00\"", "score=\"900100.00\""), 200, 2},
        {"another number format", Replaced(saved, "score=\"100.00\"", "score=\"100.0\""), 200, 2},
        {"added spaces", Replaced(saved, "score=\"100.00\"", "score=\" 100.00\""), 200, 2},
        {"a changed checksum", Replaced(saved, "checksum=\"", "checksum=\"0"), 200, 2},
        {"a changed high score", Replaced(saved, "value=\"500.00\"", "value=\"5000.00\""), 100, 1},
        {"reordered attributes",
         Replaced(saved, "score=\"100.00\"\n        bank=\"-5000.00\"", "bank=\"-5000.00\"\n        score=\"100.00\""),
         200, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        WriteUserFile("scores.xml", c.text);
        ResetGameState();
        LoadHighScore();
        EXPECT_EQ(Score[0], c.firstScore);
        EXPECT_EQ(ValidScores, c.highScores);
        // With one player record refused, nine are left for ten slots and the last gets 2000;
        // otherwise it keeps its own 100 * 10.
        EXPECT_EQ(Score[kPlayerSlots - 1], c.firstScore == 200 ? 2000 : 1000);
        EXPECT_EQ(BankBalance[kPlayerSlots - 1], -5000);
    }
}

TEST_F(ScoresTest, AnotherPassPhraseRefusesEveryRecord)
{
    Score[0] = 7777;
    PlayerHighScores[0] = 10;
    ValidScores = 1;
    SaveHighScores();
    // The phrase changes after the save, so the stored checksums no longer match at load. The
    // fixture clears the settings when the test ends, which keeps this one out of later tests.
    TConfig::SetConfig(integrity::kScoresPassPhraseSetting, "000000000000000000000000000000000000000");
    // Nothing is reset first, so the load itself must replace the 7777 and the count of 1 still in
    // memory.
    LoadHighScore();
    for (unsigned slot = 0; slot < kPlayerSlots; ++slot) {
        EXPECT_EQ(Score[slot], 2000);
        EXPECT_EQ(BankBalance[slot], -5000);
    }
    EXPECT_EQ(ValidScores, 0u);
}

TEST_F(ScoresTest, OnlyTheFirstTenHighScoresAreTaken)
{
    for (unsigned i = 0; i < kHighScoreSlots; ++i)
        PlayerHighScores[i] = float(1000 - i);
    ValidScores = kHighScoreSlots;
    SaveHighScores();
    std::string text = UserFile("scores.xml");
    size_t const first = text.find("    <highScore");
    size_t const second = text.find("    <highScore", first + 1);
    // The copy runs from the first high score up to the start of the second, so it is a whole
    // record with a valid checksum, and only the full table can be the reason to drop it.
    std::string const record = text.substr(first, second - first);
    // The file ends with the four characters of the closing tag and its line break, so this puts
    // the extra record last inside the root element.
    text.insert(text.size() - 4, record);
    WriteUserFile("scores.xml", text);

    ResetGameState();
    LoadHighScore();
    // The loop below reads this many entries, and the extra copy of 1000 must neither raise the
    // count nor push out a lower score.
    ASSERT_EQ(ValidScores, kHighScoreSlots);
    for (unsigned i = 0; i < kHighScoreSlots; ++i)
        EXPECT_EQ(PlayerHighScores[i], float(1000 - i));
}
