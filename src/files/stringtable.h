// Localised strings by label, read from spreadsheet-XML tables, with numbered placeholders.
#pragma once

#include <list>
#include <map>
#include <string>

#include "core/str.h"

class TStringTable {
public:
    TStringTable() = default;
    ~TStringTable() = default;

    bool LoadStringTable(str name);
    bool MergeStringTable(str name);
    // The label's text with %1% .. %count% taken from args; "#####" when anything is missing.
    str GetString(str label, unsigned int count, str* args) const;
    str GetString(str label, str a1 = str(), str a2 = str(), str a3 = str(), str a4 = str(),
                  str a5 = str()) const;
    void GetFlashStrings(std::list<str>& out) const;

private:
    bool Fill(str const& label, unsigned int count, str const* args, std::string& out) const;
    bool AppendArgument(str const& argument, std::string& out) const;
    bool AppendLabel(std::string const& label, std::string& out) const;

    std::map<str, str> mTable;
};
