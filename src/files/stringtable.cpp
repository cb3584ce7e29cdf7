// Localised strings by label, read from spreadsheet-XML tables, with numbered placeholders.
#include "files/stringtable.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/debuglog.h"
#include "files/ksfile.h"
#include "files/xmlescape.h"
#include "files/zxml.h"

namespace {

// Loads label and text pairs from table rows and expands placeholders when a text is asked for.
// Loading reads the whole file, inflates it if it is compressed, and takes the first two data
// cells of each row as label and value. GetString passes the stored text to Fill, which resolves
// numbers through AppendArgument and names through AppendLabel; a failure in either makes the
// whole result the failure text.
char const kFailure[] = "#####";

// The text of the first "<Data" cell at or after from and before rowEnd (null: no end):
// after the next ">" up to the next "<". Returns the position after that "<", or null for no cell.
char* GetRowString(char* rowEnd, char* from, str* out) {
    char* cell = std::strstr(from, "<Data");
    if (!cell || (rowEnd && cell >= rowEnd)) return nullptr;
    // The search starts behind the tag name, so attributes inside the cell's tag are passed over.
    char* text = std::strchr(cell + 5, '>');
    if (!text) return nullptr;
    ++text;
    char* end = std::strchr(text, '<');
    if (!end) end = text + std::strlen(text);
    int length = int(end - text);
    *out = str(text, (unsigned long)length);
    removeXMLEscapeChars(*out, &length, nullptr);
    // At the end of the text the result stays on the terminator, so a further search from it finds
    // nothing instead of running past the buffer.
    return *end ? end + 1 : end;
}

bool ReadWhole(str const& name, std::vector<char>& bytes) {
    TFile* file = ks_open(name.c_str(), eFileReadBinary);
    if (!file) return false;
    bytes.resize(file->Size());
    // Cut to what was really delivered, in case the read gives less than the size.
    bytes.resize(ks_read(file, bytes.data(), bytes.size()));
    ks_close(file);
    return true;
}

bool AllDigits(std::string const& text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

bool TStringTable::LoadStringTable(str name) {
    // The old entries go before the file is read, so a failed load leaves the table empty, while a
    // failed merge leaves it as it was.
    mTable.clear();
    return MergeStringTable(name);
}

bool TStringTable::MergeStringTable(str name) {
    std::vector<char> text;
    if (!ReadWhole(name, text)) return false;
    if (ksIsZxml(text.data(), text.size())) {
        std::vector<char> plain;
        if (!ksInflateZxml(text.data(), text.size(), plain)) return false;
        text.swap(plain);
    }
    // The searches below are C string functions and need this terminator. The row pointers point
    // into the vector, so it must not grow after this.
    text.push_back(0);
    char* row = std::strstr(text.data(), "<Row");
    while (row) {
        char* next = std::strstr(row + 4, "<Row");
        str label, value;
        if (char* after = GetRowString(next, row + 4, &label)) {
            GetRowString(next, after, &value);
            // A label seen again replaces the earlier text, and a row without a second cell stores
            // an empty one.
            mTable[label] = value;
        }
        row = next;
    }
    return true;
}

str TStringTable::GetString(str label, unsigned int count, str* args) const {
    std::string out;
    if (!Fill(label, count, args, out)) {
        WriteDbg(" ##### : Missing string for label '%s'", label.c_str());
        return str(kFailure);
    }
    return str(out.data(), out.size());
}

str TStringTable::GetString(str label, str a1, str a2, str a3, str a4, str a5) const {
    // The count is 5 whatever the caller passed, so a placeholder for an omitted argument expands
    // to nothing instead of failing.
    str args[] = {a1, a2, a3, a4, a5};
    return GetString(label, 5, args);
}

bool TStringTable::Fill(str const& label, unsigned int count, str const* args, std::string& out) const {
    auto const found = mTable.find(label);
    if (found == mTable.end()) return false;
    std::string const text = found->second.c_str();
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '%') {
            out += text[i++];
            continue;
        }
        // In "Hi %1%!" the sign at 3 closes at 5, which gives the name "1" and resumes at 6. For
        // "%%" the name is empty and one sign is written.
        size_t const close = text.find('%', i + 1);
        std::string const name = text.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
        if (name.empty()) {
            out += '%';
        } else if (AllDigits(name)) {
            // More than nine digits become the largest value, which fails the range check below
            // and keeps stoull from throwing on overflow.
            unsigned long long const n = name.size() > 9 ? ~0ull : std::stoull(name);
            if (n < 1 || n > count || !AppendArgument(args[n - 1], out)) return false;
        } else if (!AppendLabel(name, out)) {
            return false;
        }
        // Without a closing sign the rest is also copied as it stands.
        i = close == std::string::npos ? i + 1 : close + 1;
    }
    return true;
}

bool TStringTable::AppendArgument(str const& argument, std::string& out) const {
    std::string const text = argument.c_str();
    if (text.empty() || text[0] != '%') {
        out += text;
        return true;
    }
    if (text == "%%") {
        out += '%';
        return true;
    }
    // An argument such as "%NAME%" stands for another label. That label's text is added
    // unexpanded, so labels that refer to each other cannot loop.
    if (text.size() >= 3 && text.back() == '%') return AppendLabel(text.substr(1, text.size() - 2), out);
    return false;
}

bool TStringTable::AppendLabel(std::string const& label, std::string& out) const {
    auto const found = mTable.find(str(label.c_str()));
    if (found == mTable.end()) return false;
    out += found->second.c_str();
    return true;
}

void TStringTable::GetFlashStrings(std::list<str>& out) const {
    bool any = false;
    for (auto const& entry : mTable) {
        if (entry.first.substr(0, 6) == str("FLASH_")) {
            out.push_back(entry.first);
            any = true;
        }
    }
    // The older-style names below count only when no label has the FLASH_ prefix.
    if (any) return;
    for (auto const& entry : mTable) {
        int first, second;
        // One number is enough, so both "flash3" and "flash03_12" match.
        if (std::sscanf(entry.first.c_str(), "flash%2d_%2d", &first, &second) >= 1) out.push_back(entry.first);
    }
}
