// The options screen and the bank: the rules behind its buttons, arrows and layout boxes.
#include "game/options.h"

void BankMyWins(double& score, double& bank, double bet)
{
    const double kept = 10 * bet;
    bank += score - kept;
    score = kept;
}

void Borrow100(double& score, double& bank)
{
    score += 100;
    bank -= 100;
}

void ResetBank(double& score, double& bank)
{
    bank = 0;
    score = 2000;
}

unsigned RaiseFeatureTimer(unsigned seconds)
{
    return seconds < kMaxFeatureTimerInterval ? seconds + 1 : kMaxFeatureTimerInterval;
}

unsigned LowerFeatureTimer(unsigned seconds)
{
    if (seconds > kMaxFeatureTimerInterval)
        return kMaxFeatureTimerInterval;
    return seconds > 0 ? seconds - 1 : 0;
}

str FeatureTimerCaption(str const& before, unsigned seconds, str const& after)
{
    return str::getFormatted("%s %u %s", before.c_str(), seconds, after.c_str());
}

unsigned LayoutAfterClick(unsigned box, bool checked)
{
    if (checked)
        return box;
    return box == kFiveReels ? kSixReels : kFiveReels;
}
