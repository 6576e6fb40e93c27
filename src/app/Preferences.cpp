#include "app/Preferences.h"

#include "services/SettingsStore.h"

namespace kx {

namespace {

const QString kPrg = QStringLiteral("PRG");
const QString kFhis = QStringLiteral("FHIS");
const QString kPdf = QStringLiteral("PDF");
const QString kUpdate = QStringLiteral("UPDATE");

struct BoolValue
{
    const char* name;
    bool Preferences::*field;
    bool defaultValue;
};

// Value names and the program setup's defaults.
const BoolValue kBools[] = {
    {"L1", &Preferences::L1, false},   {"L9", &Preferences::L9, true},    {"L2", &Preferences::L2, false},
    {"L20", &Preferences::L20, false}, {"L3", &Preferences::L3, false},   {"L4", &Preferences::L4, true},
    {"L5", &Preferences::L5, false},   {"L6", &Preferences::L6, false},   {"L7", &Preferences::L7, true},
    {"L8", &Preferences::L8, true},    {"L10", &Preferences::L10, false}, {"L11", &Preferences::L11, false},
    {"L12", &Preferences::L12, true},  {"L13", &Preferences::L13, true},  {"L14", &Preferences::L14, true},
    {"L15", &Preferences::L15, false}, {"L16", &Preferences::L16, false}, {"L17", &Preferences::L17, false},
    {"L18", &Preferences::L18, false}, {"L19", &Preferences::L19, false}, {"L21", &Preferences::L21, true},
    {"L22", &Preferences::L22, false}, {"L23", &Preferences::L23, false}, {"L24", &Preferences::L24, false},
    {"L26", &Preferences::L26, true},  {"L27", &Preferences::L27, false}, {"L28", &Preferences::L28, true},
    {"L50", &Preferences::L50, true},  {"VerifyDownload", &Preferences::VerifyDownload, false},
};

} // namespace

void Preferences::load(const SettingsStore& store)
{
    const QString key = SettingsStore::setupKey();
    for (const BoolValue& v : kBools)
        this->*v.field = store.readBool(key, kPrg, QLatin1String(v.name), v.defaultValue);
    NSC = clampNodeCount(store.readInt(key, kPrg, QStringLiteral("NSC"), 16));
    KX1TWMC = store.readBool(key, kPrg, QStringLiteral("KX1TWMC"), true);
    lastFolder = store.readString(key, kFhis, QStringLiteral("SF"), QString());
    manualPdf = store.readString(key, kPdf, QStringLiteral("MANUAL"), QStringLiteral("KX300M.PDF"));
    convertersPdf = store.readString(key, kPdf, QStringLiteral("SC"), QStringLiteral("KXLINKSC.PDF"));
    updateUrl = store.readString(key, kUpdate, QStringLiteral("URL"), defaultUpdateUrl());
    downloadPage = store.readString(key, kUpdate, QStringLiteral("PAGE"), defaultHomePage());
}

void Preferences::loadAtStartup(const SettingsStore& store)
{
    const QString key = SettingsStore::setupKey();
    KX1TWMC = store.readBool(key, kPrg, QStringLiteral("KX1TWMC"), true);
    lastFolder = store.readString(key, kFhis, QStringLiteral("SF"), QString());
    L1 = store.readBool(key, kPrg, QStringLiteral("L1"), false);
    L9 = store.readBool(key, kPrg, QStringLiteral("L9"), false);
    manualPdf = store.readString(key, kPdf, QStringLiteral("MANUAL"), QStringLiteral("KX300M.PDF"));
    convertersPdf = store.readString(key, kPdf, QStringLiteral("SC"), QStringLiteral("KXLINKSC.PDF"));
    L10 = store.readBool(key, kPrg, QStringLiteral("L10"), true);
    L11 = store.readBool(key, kPrg, QStringLiteral("L11"), false);
}

void Preferences::saveSetup(SettingsStore& store) const
{
    const QString key = SettingsStore::setupKey();
    for (const BoolValue& v : kBools)
        store.writeBool(key, kPrg, QLatin1String(v.name), this->*v.field);
    store.writeInt(key, kPrg, QStringLiteral("NSC"), NSC);
    store.writeBool(key, kPrg, QStringLiteral("KX1TWMC"), KX1TWMC);
}

bool Preferences::operator==(const Preferences& o) const
{
    for (const BoolValue& v : kBools) {
        if (this->*v.field != o.*v.field)
            return false;
    }
    return NSC == o.NSC && KX1TWMC == o.KX1TWMC && lastFolder == o.lastFolder &&
           manualPdf == o.manualPdf && convertersPdf == o.convertersPdf && updateUrl == o.updateUrl &&
           downloadPage == o.downloadPage;
}

} // namespace kx
