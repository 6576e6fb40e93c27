/*
 * Holds the 20 span choices as label and seconds pairs, in the order the choice list shows them.
 * seconds() scales a choice by the knob position over 100. label() rebuilds the display text from
 * the number and unit in the choice's label. An index outside 0..19 falls back to kDefaultIndex.
 */
#include "trend/TimeSpan.h"

#include <QRegularExpression>

namespace kx {

namespace {
struct Choice
{
    const char* text;
    double seconds;
};
const Choice kChoices[] = {{"10 s", 10},     {"20 s", 20},     {"30 s", 30},      {"1 min", 60},
                           {"2 min", 120},   {"3 min", 180},   {"4 min", 240},    {"5 min", 300},
                           {"10 min", 600},  {"20 min", 1200}, {"30 min", 1800},  {"40 min", 2400},
                           {"50 min", 3000}, {"1 hr", 3600},   {"2 hrs", 7200},   {"3 hrs", 10800},
                           {"4 hrs", 14400}, {"5 hrs", 18000}, {"10 hrs", 36000}, {"24 hrs", 86400}};
constexpr int kCount = int(sizeof(kChoices) / sizeof(kChoices[0]));
} // namespace

QStringList TimeSpan::choices()
{
    QStringList list;
    for (const Choice& c : kChoices)
        list << QString::fromLatin1(c.text);
    return list;
}

double TimeSpan::choiceSeconds(int index)
{
    // An out-of-range index, negative included, falls back to the default choice instead of
    // reading past the table.
    return kChoices[index >= 0 && index < kCount ? index : kDefaultIndex].seconds;
}

double TimeSpan::seconds(int index, int knob)
{
    // Index 3 ("1 min", 60 s) at knob 50 gives 30 s. Knob 0 gives 0.
    return choiceSeconds(index) * knob / 100.0;
}

QString TimeSpan::label(int index, int knob)
{
    const QString text =
        QString::fromLatin1(kChoices[index >= 0 && index < kCount ? index : kDefaultIndex].text);
    // The number before the first space: "2 hrs" gives 2 and "10 s" gives 10.
    const int number = text.section(QLatin1Char(' '), 0, 0).toInt();
    // Only labels ending in " s" are seconds, so "2 hrs" does not match there. It falls through to
    // " hr", which also covers plural labels.
    const QString unit = text.endsWith(QLatin1String(" s"))    ? QStringLiteral(" s")
                         : text.contains(QLatin1String("min")) ? QStringLiteral(" min")
                                                               : QStringLiteral(" hr");
    // Index 14 ("2 hrs") at knob 25 gives 0.25 × 2 = "0.5 hr".
    return QString::number(knob / 100.0 * number, 'f', 1) + unit;
}

} // namespace kx
