#include "model/DriveCatalogue.h"

#include <iterator>

namespace kx::DriveCatalogue {

namespace {

struct Model
{
    int code;
    const char* modelCode;
    const char* modelText;
};

// Codes 1..14 are the 220 V models and 21..34 the 440 V models; codes 15..20 have no entry.
const Model kModels[] = {
    {1, "2001", "220V: 1 HP/ 0.75 kW"},    {2, "2002", "220V: 2 HP/ 1.5 kW"},
    {3, "2003", "220V: 3 HP/ 2.2 kW"},     {4, "2005", "220V: 5 HP/ 3.7 kW"},
    {5, "2007", "220V: 7.5 HP / 5.5 kW"},  {6, "2010", "220V: 10 HP / 7.5 kW"},
    {7, "2015", "220V: 15 HP/ 10 kW"},     {8, "2020", "220V: 20 HP / 15 kW"},
    {9, "2025", "220V: 25 HP / 18.5 kW"},  {10, "2030", "220V: 30 HP/ 22 kW"},
    {11, "2040", "220V: 40 HP / 30 kW"},   {12, "2050", "220V: 50 HP / 37 kW"},
    {13, "2060", "220V: 60 HP/ 45 kW"},    {14, "2075", "220V: 75 HP / 55 kW"},
    {21, "4001", "440V: 1 HP/ 0.75 kW"},   {22, "4002", "440V: 2 HP/ 1.5 kW"},
    {23, "4003", "440V: 3 HP/ 2.2 kW"},    {24, "4005", "440V: 5 HP/ 3.7 kW"},
    {25, "4007", "440V: 7.5 HP / 5.5 kW"}, {26, "4010", "440V: 10 HP / 7.5 kW"},
    {27, "4015", "440V: 15 HP / 10 kW"},   {28, "4020", "440V: 20 HP / 15 kW"},
    {29, "4025", "440V: 25 HP / 18.5 kW"}, {30, "4030", "440V: 30 HP/ 22 kW"},
    {31, "4040", "440V: 40 HP / 30 kW"},   {32, "4050", "440V: 50 HP / 37 kW"},
    {33, "4060", "440V: 60 HP/ 45 kW"},    {34, "4075", "440V: 75 HP / 55 kW"},
};

// The fields are filled positionally by kCapacities, so their order must match the column order of
// every row there; reordering them would silently shift the values.
struct Capacity
{
    int code;
    float motorRatedCurrent, ratedOutputCurrent, lineResistance, coreLoss, carrierFrequency, baseblockTime,
        motorR1, motorR2, leakageInductance, mutualInductance, slipGain;
};

// Code 28's R2 is not published; 0.44 is four times the 200 V 20 HP motor's 0.11, the same ratio
// that holds between every other 200 V / 400 V pair of like size (voltage doubled, impedance x4).
const Capacity kCapacities[] = {
    {1, 3.4f, 4.8f, 5.732f, 64, 4, 0.5f, 4.47f, 1.97f, 9.6f, 150, 1},
    {2, 6.1f, 6.4f, 2.407f, 108, 4, 0.5f, 1.74f, 0.83f, 5.06f, 89.1f, 1},
    {3, 8.7f, 9.6f, 1.583f, 142, 4, 0.5f, 1.2f, 0.62f, 3.81f, 85.3f, 1},
    {4, 14.6f, 17.5f, 0.684f, 208, 4, 0.7f, 0.61f, 0.3f, 2.56f, 56.1f, 1},
    {5, 20.1f, 24, 0.444f, 252, 4, 0.7f, 0.35f, 0.24f, 1.77f, 37.9f, 1},
    {6, 25.1f, 32, 0.288f, 285, 4, 0.7f, 0.25f, 0.18f, 1.32f, 31.5f, 1},
    {7, 36.7f, 48, 0.159f, 370, 4, 0.7f, 0.14f, 0.15f, 1.1f, 28.1f, 1},
    {8, 50.3f, 64, 0.109f, 471, 4, 0.7f, 0.1f, 0.11f, 0.81f, 22.2f, 1},
    {9, 62.9f, 35, 0.077f, 425, 4, 1, 0.06f, 0.09f, 0.63f, 16.9f, 1},
    {10, 74, 35, 0.06f, 582, 4, 1, 0.05f, 0.08f, 0.56f, 15.2f, 1},
    {11, 98, 35, 0.041f, 536, 4, 1, 0.04f, 0.06f, 0.39f, 13.6f, 1},
    {21, 1.7f, 2.2f, 22.97f, 64, 4, 0.5f, 17.9f, 7.87f, 38.4f, 599, 1},
    {22, 2.9f, 3.4f, 9.628f, 108, 4, 0.5f, 6.97f, 3.3f, 20.2f, 356, 1},
    {23, 4, 4.1f, 6.333f, 142, 4, 0.5f, 4.78f, 2.48f, 15.2f, 341, 1},
    {24, 7.3f, 8.7f, 2.735f, 208, 4, 0.5f, 2.42f, 1.19f, 10.2f, 224, 1},
    {25, 10.2f, 12, 1.776f, 252, 4, 0.7f, 1.39f, 0.94f, 7.08f, 151, 1},
    {26, 12.6f, 15, 1.151f, 285, 4, 0.7f, 1.02f, 0.7f, 5.28f, 126, 1},
    {27, 18.6f, 24, 0.634f, 370, 4, 0.7f, 0.57f, 0.6f, 4.4f, 113, 1},
    {28, 24.8f, 32, 0.436f, 471, 4, 0.7f, 0.41f, 0.44f, 3.24f, 88.6f, 1},
    {29, 31.1f, 25, 0.308f, 425, 4, 0.7f, 0.48f, 0.36f, 2.52f, 67.6f, 1},
    {30, 33.9f, 25, 0.239f, 583, 4, 0.7f, 0.21f, 0.32f, 2.24f, 60.6f, 1},
    {31, 45.6f, 25, 0.164f, 536, 4, 0.7f, 0.17f, 0.22f, 1.56f, 54.3f, 1},
    {32, 59, 25, 0.133f, 641, 4, 0.7f, 0.1f, 0.17f, 1.44f, 35, 1},
    {33, 70.5f, 25, 0.11f, 737, 4, 0.7f, 0.09f, 0.14f, 1.24f, 29.6f, 1},
    {34, 80, 25, 0.074f, 790, 4, 0.7f, 0.09f, 0.14f, 1.24f, 29.6f, 1},
};

// Returns the first match; each code appears once in the table.
const Model* findModel(int code)
{
    for (const Model& m : kModels) {
        if (m.code == code)
            return &m;
    }
    return nullptr;
}

const Capacity* findCapacity(int code)
{
    for (const Capacity& c : kCapacities) {
        if (c.code == code)
            return &c;
    }
    return nullptr;
}

} // namespace

bool is200VClass(int driveTypeCode)
{
    // The range reaches 20, so codes 15..20 count as 200 V class even without a model entry, while
    // 0, negatives and unknown codes get 400 V values.
    return driveTypeCode >= 1 && driveTypeCode <= 20;
}

bool sameVoltageClass(int a, int b)
{
    // Example: 3 and 10 give true, 3 and 23 give false, 21 and 35 give false, and 0 and 5 give
    // true because both are below 12.
    return (a < 12 && b < 12) || (a >= 21 && a <= 34 && b >= 21 && b <= 34);
}

QString modelCode(int driveTypeCode)
{
    const Model* m = findModel(driveTypeCode);
    return m ? QString::fromLatin1(m->modelCode) : QStringLiteral("????");
}

QString modelText(int driveTypeCode)
{
    const Model* m = findModel(driveTypeCode);
    return m ? QString::fromLatin1(m->modelText) : QStringLiteral("UNKNOWN");
}

int codeOfModelCode(const QString& modelCode)
{
    for (const Model& m : kModels) {
        // The comparison is exact and case-sensitive: "2001" gives 1, while "2001 " gives -1.
        if (modelCode == QLatin1String(m.modelCode))
            return m.code;
    }
    return -1;
}

bool hasCapacity(int driveTypeCode)
{
    return findCapacity(driveTypeCode) != nullptr;
}

void ApplyDriveCatalogue(CatalogueQuantities& q, int driveTypeCode, bool hz50)
{
    // The first step uses fixed class figures; for example ClassBaseVoltage is 380, not twice 200.
    const bool low = is200VClass(driveTypeCode);
    q.VoltageCeiling = low ? 255 : 510;
    q.InputVoltageFloor = low ? 150 : 300;
    q.UndervoltageFloor = low ? 150 : 300;
    q.UndervoltageCeiling = low ? 210 : 420;
    q.UndervoltageDefault = low ? 200 : 400;
    q.ClassBaseVoltage = low ? 200 : 380;
    q.ClassVoltageLimit = low ? 240 : 480;

    // Only the supply-dependent voltages scale with the class. A 400 V class drive at 50 Hz gets
    // SupplyVoltage 440, MiddleVoltage 32 and MinimumVoltage 16.2, while the frequencies stay the
    // same in both classes.
    const float classFactor = low ? 1.0f : 2.0f;
    q.SupplyVoltage = (hz50 ? 220.0f : 230.0f) * classFactor;
    q.BaseFrequency = hz50 ? 50.0f : 60.0f;
    q.MiddleFrequency = hz50 ? 2.5f : 3.0f;
    q.MiddleVoltage = (hz50 ? 16.0f : 14.8f) * classFactor;
    q.MinimumFrequency = hz50 ? 1.3f : 1.5f;
    q.MinimumVoltage = (hz50 ? 8.1f : 7.9f) * classFactor;
    // These are option numbers of the V/f curve setting, not a measured quantity: 9 at 50 Hz, 1 at
    // 60 Hz.
    q.VfCurve = hz50 ? 9.0f : 1.0f;

    // Without a capacity row, the eleven capacity fields keep whatever the caller's struct held
    // before.
    if (const Capacity* c = findCapacity(driveTypeCode)) {
        q.MotorRatedCurrent = c->motorRatedCurrent;
        q.RatedOutputCurrent = c->ratedOutputCurrent;
        q.LineResistance = c->lineResistance;
        q.CoreLoss = c->coreLoss;
        q.CarrierFrequency = c->carrierFrequency;
        q.BaseblockTime = c->baseblockTime;
        q.MotorR1 = c->motorR1;
        q.MotorR2 = c->motorR2;
        q.LeakageInductance = c->leakageInductance;
        q.MutualInductance = c->mutualInductance;
        q.SlipGain = c->slipGain;
    }
}

} // namespace kx::DriveCatalogue
