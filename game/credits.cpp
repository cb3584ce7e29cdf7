// "credits.xml": the names of the credits roll, each kept only when its guid checks out.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Torvane/runtime/digest.h"
#include "files/xmlnode.h"
#include "game/gamefiles.h"
#include "game/gamestate.h"
#include "game/integritykeys.h"
#include "platform/platform.h"

namespace {

// Turns the credits file into CreditsNames, one list per category with the title at index 0 and
// the accepted names sorted behind it. LoadCreditsNames walks the categories, ReadCategory
// compares each item's guid with the one Guid computes, and QuickSort orders what is left.
char const kCreditsFile[] = "credits.xml";
constexpr unsigned kCreditsNameSize = 255;  // 254 characters and the terminator

// The credits guid key is read here and nowhere else; it is never logged.
str CreditsKey()
{
    return TPlatform::GetConfig(integrity::kCreditsKeySetting, integrity::kCreditsKey);
}

// The four numbers are joined as decimals without padding or separator, so 1, 23, 4 and 56 become
// 123456; the file must use the same form.
str Guid(CTVEncrypt& encrypt, char const* name)
{
    unsigned a, b, c, d;
    encrypt.Encrypt(name, a, b, c, d, unsigned(std::strlen(name)));
    return str::getFormatted("%u%u%u%u", a, b, c, d);
}

std::vector<str> ReadCategory(CTVEncrypt& encrypt, TXmlNode* category)
{
    // The title is taken without a guid check.
    std::vector<str> names{category->GetAttribute("name")};
    category->ResetChildren();
    str childName;
    TXmlNode* item = nullptr;
    while (category->GetNextChild(&childName, &item)) {
        if (childName != str("item"))
            continue;
        char name[kCreditsNameSize];
        // Cut before the check, so the guid of a longer name must match its first 254 bytes.
        std::snprintf(name, sizeof name, "%s", item->GetAttribute("name").c_str());
        if (Guid(encrypt, name) == item->GetAttribute("guid"))
            names.push_back(str(name));
    }
    return names;
}

}  // namespace

void LoadCreditsNames(char const*)
{
    // Emptied first, so a reload does not append and a file without Categories leaves no credits.
    CreditsNames.clear();
    TXmlNode document;
    document.ParseFile(kCreditsFile);
    TXmlNode* categories = document.GetChild("Categories");
    if (!categories)
        return;
    CTVEncrypt encrypt(CreditsKey().c_str());
    categories->ResetChildren();
    str name;
    TXmlNode* child = nullptr;
    while (categories->GetNextChild(&name, &child)) {
        if (name == str("Category"))
            CreditsNames.push_back(ReadCategory(encrypt, child));
    }
    // Starts at 1 to keep the title in front. A category with only a title gives the range 1 to 0,
    // which QuickSort ignores.
    for (unsigned category = 0; category < CreditsNames.size(); ++category)
        QuickSort(category, 1, int(CreditsNames[category].size()) - 1);
}

// Byte-wise ascending; equal names are identical texts, so any sort gives the same order.
void QuickSort(unsigned category, int first, int last)
{
    if (category >= CreditsNames.size())
        return;
    std::vector<str>& names = CreditsNames[category];
    // last is inclusive. Both ends are clamped before they become iterators.
    first = std::max(first, 0);
    last = std::min(last, int(names.size()) - 1);
    if (first >= last)
        return;
    std::sort(names.begin() + first, names.begin() + last + 1,
              [](str const& a, str const& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
}

void FreeCreditsNames()
{
    // The positions return to the start along with the list they refer to.
    CreditsNames.clear();
    CurrentCategory = 0;
    CurrentName = 0;
}
