// Window styles over tables in memory, with the conversions of script values.
#include "windows/tablestyle.h"

#include <cstdlib>

#include "core/debuglog.h"

TTableStyle& TTableStyle::Set(str const& tag, double number)
{
    // Setting a tag again replaces its value and its kind. Returning the style lets calls be
    // chained.
    mValues[tag] = Value{kNumber, number, str()};
    return *this;
}

TTableStyle& TTableStyle::Set(str const& tag, str const& text)
{
    mValues[tag] = Value{kText, 0, text};
    return *this;
}

TTableStyle& TTableStyle::Set(str const& tag, bool value)
{
    mValues[tag] = Value{kBool, value ? 1.0 : 0.0, str()};
    return *this;
}

double TTableStyle::GetNumber(str const& tag, double fallback)
{
    auto found = mValues.find(tag);
    // The fallback serves missing tags only; a value of the wrong kind does not bring it back.
    if (found == mValues.end())
        return fallback;
    Value const& value = found->second;
    if (value.kind == kNumber)
        return value.number;
    // What is left here is a boolean, which gives 0 even when true.
    if (value.kind != kText)
        return 0;
    char* end = nullptr;
    double number = std::strtod(value.text.c_str(), &end);
    // The whole text must be read as a number: "12" gives 12, while "12px" and an empty text give
    // 0.
    return end != value.text.c_str() && *end == '\0' ? number : 0;
}

str TTableStyle::GetString(str const& tag, str const& fallback)
{
    auto found = mValues.find(tag);
    if (found == mValues.end())
        return fallback;
    Value const& value = found->second;
    // Whole numbers come out without a decimal point: 3.0 gives "3".
    if (value.kind == kNumber)
        return str::getFormatted("%.14g", value.number);
    return value.kind == kText ? value.text : str();
}

bool TTableStyle::GetBool(str const& tag, bool fallback)
{
    auto found = mValues.find(tag);
    if (found == mValues.end())
        return fallback;
    Value const& value = found->second;
    // Even the text "true" gives false.
    if (value.kind == kText) {
        WriteDbg("PopBool used on lua string %s", value.text.c_str());
        return false;
    }
    // Serves both numbers and booleans, since Set stores a boolean as 1 or 0.
    return value.number != 0;
}
