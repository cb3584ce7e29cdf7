// "user:options.xml" and "user:scores.xml": the players' settings, money and high scores.
#include "game/gamefiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Torvane/runtime/digest.h"
#include "files/file.h"
#include "files/xmlnode.h"
#include "game/gamestate.h"
#include "game/integritykeys.h"
#include "game/options.h"
#include "game/usersave.h"
#include "platform/platform.h"

namespace {

// Moves the players' settings and money between the game's per-slot globals and two XML saves.
// Loading goes through ParseSave and walks the document's children in file order, which is how a
// record finds its slot, since no slot number is stored. Saving builds a fresh tree from the
// globals, turns it into text and hands that to SaveUserFile. Score records also pass through
// SealRecord on the way out and RecordIsIntact on the way in, and both rely on Checksum producing
// the same text for the same record.
char const kOptionsFile[] = "user:options.xml";
char const kScoresFile[] = "user:scores.xml";

// LoadHighScore puts this score and the bank below into the slots for which an existing scores
// file yields no intact record.
constexpr double kCheckedScore = 2000;
constexpr double kCheckedBank = -5000;
// No real save comes near this; a larger file is damaged or planted and is not read.
constexpr unsigned kMaxSaveSize = 1 << 20;

// The scores checksum key is read here and nowhere else; it is never logged.
str ScoresPassPhrase()
{
    return TPlatform::GetConfig(integrity::kScoresPassPhraseSetting, integrity::kScoresPassPhrase);
}

// A missing attribute or text reads as 0; values beyond the range are clamped to it.
long ReadInteger(TXmlNode const* node, char const* name, long low, long high)
{
    long const value = std::strtol(node->GetAttribute(name).c_str(), nullptr, 10);
    return std::clamp(value, low, high);
}

bool ReadFlag(TXmlNode const* node, char const* name)
{
    return std::strtol(node->GetAttribute(name).c_str(), nullptr, 10) != 0;
}

// Unlike ReadInteger, this applies no range, so negative amounts such as a bank of -5000 come
// through unchanged.
double ReadMoney(TXmlNode const* node, char const* name)
{
    return std::strtod(node->GetAttribute(name).c_str(), nullptr);
}

void SetInteger(TXmlNode* node, char const* name, long value)
{
    node->SetAttribute(name, str::getFormatted("%ld", value).c_str());
}

// Two decimals are kept, so 12.5 is stored as "12.50". The checksum is taken over this text and
// not over the double, so rounding here cannot make a record fail its check.
void SetMoney(TXmlNode* node, char const* name, double value)
{
    node->SetAttribute(name, str::getFormatted("%.2f", value).c_str());
}

void ReadPlayer(TXmlNode const* player, unsigned slot)
{
    // The copy is cut to kPlayerNameSize, terminator included, so a long name in the file cannot
    // run past the slot.
    std::snprintf(PlayerName[slot], kPlayerNameSize, "%s", player->GetAttribute("name").c_str());
    long const reels = ReadInteger(player, "reels", 0, 8);
    // Values outside 5 to 7 fall back to 5: a stored 9 is clamped to 8 and then becomes 5, and a
    // missing attribute reads as 0 and also becomes 5. InitializeReelSet takes 7 as six reels with
    // four rows.
    reelCount[slot] = reels >= 5 && reels <= 7 ? unsigned(reels) : 5;
    soundVolume[slot] = int32_t(ReadInteger(player, "sound", 0, 100));
    musicVolume[slot] = int32_t(ReadInteger(player, "music", 0, 100));
    FeatureTimerInterval[slot] = unsigned(ReadInteger(player, "autoplayTimer", 1, kMaxFeatureTimerInterval));
    fullScreen[slot] = ReadFlag(player, "fullScreen");
    ultraFastMode[slot] = ReadFlag(player, "ultraFast");
    playGeneralSounds[slot] = ReadFlag(player, "generalSounds");
    playWinMusic[slot] = ReadFlag(player, "winMusic");
    playFeatureMusic[slot] = ReadFlag(player, "featureMusic");
    playVoiceovers[slot] = ReadFlag(player, "voiceovers");
    playScatterLand[slot] = ReadFlag(player, "scatterLand");
    winCounterOn[slot] = ReadFlag(player, "winCounter");
    autoplayOffAfterFeature[slot] = ReadFlag(player, "autoplayAfterFeature");
}

// The attribute names must match those in ReadPlayer, because a name that is not found reads as 0
// there, which turns a flag off.
void WritePlayer(TXmlNode* player, unsigned slot)
{
    player->SetAttribute("name", PlayerName[slot]);
    SetInteger(player, "reels", long(reelCount[slot]));
    SetInteger(player, "sound", soundVolume[slot]);
    SetInteger(player, "music", musicVolume[slot]);
    SetInteger(player, "autoplayTimer", long(FeatureTimerInterval[slot]));
    SetInteger(player, "fullScreen", fullScreen[slot]);
    SetInteger(player, "ultraFast", ultraFastMode[slot]);
    SetInteger(player, "generalSounds", playGeneralSounds[slot]);
    SetInteger(player, "winMusic", playWinMusic[slot]);
    SetInteger(player, "featureMusic", playFeatureMusic[slot]);
    SetInteger(player, "voiceovers", playVoiceovers[slot]);
    SetInteger(player, "scatterLand", playScatterLand[slot]);
    SetInteger(player, "winCounter", winCounterOn[slot]);
    SetInteger(player, "autoplayAfterFeature", autoplayOffAfterFeature[slot]);
}

// The checksum of a record covers the record alone, at no indent, with an empty checksum attribute.
str Checksum(CTVEncrypt& encrypt, TXmlNode* record)
{
    // The attribute is blanked first because the digest cannot cover itself. This changes the
    // record, so callers must store the result or have read the old value beforehand.
    record->SetAttribute("checksum", "");
    str text;
    unsigned length = 0;
    record->AsString(&text, &length, 0);
    unsigned a, b, c, d;
    encrypt.Encrypt(text.c_str(), a, b, c, d, length);
    return str::getFormatted("%x%x%x%x", a, b, c, d);
}

// The caller sets the record's values next and calls SealRecord last; a value changed after
// sealing would no longer match the checksum.
TXmlNode* AddCheckedRecord(TXmlNode* root, char const* name)
{
    TXmlNode* record = root->CreateChild(name);
    record->SetAttribute("checksum", "");
    return record;
}

void SealRecord(CTVEncrypt& encrypt, TXmlNode* record)
{
    str const checksum = Checksum(encrypt, record);
    record->SetAttribute("checksum", checksum.c_str());
}

bool RecordIsIntact(CTVEncrypt& encrypt, TXmlNode* record)
{
    // The stored value is copied out before Checksum blanks the attribute. The record is left with
    // an empty checksum afterwards, so a second check of the same node would compare against
    // nothing.
    str const stored = record->GetAttribute("checksum");
    return Checksum(encrypt, record) == stored;
}

// Reads a save's records; a file too large to be a save reads as one whose records are all lost.
void ParseSave(TXmlNode& records, char const* name)
{
    TFile file;
    // The file is opened here just to learn its size; exactly 1048576 bytes is still accepted. A
    // file that cannot be opened goes on to ParseFile like one of normal size.
    if (file.Open(name, eFileReadBinary) && file.Size() > kMaxSaveSize) {
        WriteDbg("%s is too large to be a save; it is not read", name);
        return;
    }
    file.Close();
    records.ParseFile(name);
}

}  // namespace

void LoadOptionsData()
{
    // Names are filled before the file is looked for, so a missing file or a slot without a record
    // still has one.
    for (char* name : PlayerName)
        std::strcpy(name, "Player");
    if (!TFile::Exists(kOptionsFile))
        return;
    // The empty root tag makes no element of its own: the records are the document's children.
    TXmlNode records;
    ParseSave(records, kOptionsFile);
    records.ResetChildren();
    unsigned slot = 0;
    str name;
    TXmlNode* child = nullptr;
    while (slot < kPlayerSlots && records.GetNextChild(&name, &child)) {
        // Other elements are passed over without using up a slot.
        if (name == str("player"))
            ReadPlayer(child, slot++);
    }
}

void SaveOptionsData()
{
    TXmlNode root;
    // Every slot is written, in order, so that the position of a record gives its slot on the next
    // load.
    for (unsigned slot = 0; slot < kPlayerSlots; ++slot)
        WritePlayer(root.CreateChild("player"), slot);
    str const text = root.AsString();
    SaveUserFile(kOptionsFile, text.c_str(), text.length(), eFileWriteText);
}

void LoadHighScore()
{
    if (!TFile::Exists(kScoresFile))
        return;
    // From here the file exists, so the old values are replaced even if no record proves intact.
    // With a missing file the function has already returned and the globals stay as they were.
    ValidScores = 0;
    std::fill(Score, Score + kPlayerSlots, kCheckedScore);
    std::fill(BankBalance, BankBalance + kPlayerSlots, kCheckedBank);
    TXmlNode records;
    ParseSave(records, kScoresFile);
    records.ResetChildren();
    CTVEncrypt encrypt(ScoresPassPhrase().c_str());
    unsigned players = 0;
    str name;
    TXmlNode* child = nullptr;
    // The walk goes on until both tables are full or the records run out, since the two kinds may
    // be mixed. Once one table is full, the bounds below ignore further records of its kind.
    while ((players < kPlayerSlots || ValidScores < kHighScoreSlots) && records.GetNextChild(&name, &child)) {
        bool const isPlayer = name == str("playerScore");
        if (!isPlayer && name != str("highScore"))
            continue;
        if (!RecordIsIntact(encrypt, child))
            continue;
        if (isPlayer && players < kPlayerSlots) {
            Score[players] = ReadMoney(child, "score");
            BankBalance[players] = ReadMoney(child, "bank");
            ++players;
        } else if (!isPlayer && ValidScores < kHighScoreSlots) {
            PlayerHighScores[ValidScores++] = float(ReadMoney(child, "value"));
        }
    }
}

void SaveHighScores()
{
    CTVEncrypt encrypt(ScoresPassPhrase().c_str());
    TXmlNode root;
    for (unsigned slot = 0; slot < kPlayerSlots; ++slot) {
        TXmlNode* record = AddCheckedRecord(&root, "playerScore");
        SetMoney(record, "score", Score[slot]);
        SetMoney(record, "bank", BankBalance[slot]);
        SealRecord(encrypt, record);
    }
    // The second bound keeps the loop inside PlayerHighScores whatever ValidScores holds.
    for (unsigned i = 0; i < ValidScores && i < kHighScoreSlots; ++i) {
        TXmlNode* record = AddCheckedRecord(&root, "highScore");
        SetMoney(record, "value", PlayerHighScores[i]);
        SealRecord(encrypt, record);
    }
    str const text = root.AsString();
    SaveUserFile(kScoresFile, text.c_str(), text.length(), eFileWriteText);
}
