// The texts that key the checksums of "user:scores.xml" and the guids of "credits.xml".
// Tamper evidence only, no security boundary: anyone holding the program can recompute them.
// Each is a setting whose default is given here; the asset generator keys the credits with the
// default. Never write these to the log.
#pragma once

namespace integrity {

inline constexpr char kScoresPassPhraseSetting[] = "scorespassphrase";
inline constexpr char kScoresPassPhrase[] = "271828182845904523536028747135266249775";  // 39 digits
inline constexpr char kCreditsKeySetting[] = "creditskey";
inline constexpr char kCreditsKey[] = "canopy leaf";  // 11 lower-case letters and a space

}  // namespace integrity
