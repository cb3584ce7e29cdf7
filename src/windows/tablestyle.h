// A window style over a table of tag values held in memory, for windows built by code.
#pragma once

#include <map>

#include "core/str.h"
#include "windows/windowstyle.h"

class TTableStyle : public TWindowStyle {
public:
    TTableStyle& Set(str const& tag, double number);
    TTableStyle& Set(str const& tag, str const& text);
    TTableStyle& Set(str const& tag, char const* text) { return Set(tag, str(text)); }
    TTableStyle& Set(str const& tag, bool value);

    // A text gives its number when it reads as one, else 0.
    double GetNumber(str const& tag, double fallback) override;
    // A number gives its text; a boolean gives an empty text.
    str GetString(str const& tag, str const& fallback) override;
    // A number is true when it is not 0; a text is false, and logged.
    bool GetBool(str const& tag, bool fallback) override;

private:
    enum EKind { kNumber, kText, kBool };
    struct Value {
        EKind kind;
        double number;
        str text;
    };

    std::map<str, Value> mValues;
};
