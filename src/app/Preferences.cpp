/*
 * Maps every stored Preferences member to its value name and default through two tables: kFlags
 * for the yes/no values in section "PRG", and kTexts for strings in their own sections. The node
 * count is handled on its own. load, saveSetup and operator== walk these tables, so a new member
 * needs one row. The single-flag helpers find a row by member pointer through entry. loadAtStartup
 * rereads a few flags with the main window's own defaults, and only the texts marked for it. Every
 * read and write goes to SettingsStore's setup key.
 */
#include "app/Preferences.h"

#include "services/SettingsStore.h"
#include "transfer/FactoryDefaults.h"

namespace kx {

namespace {

const QString kPrg = QStringLiteral("PRG");

struct StoredFlag
{
    // A pointer to member lets one loop read or write any flag of whichever Preferences object it
    // is applied to.
    bool Preferences::*member;
    const char* name; // value name in section "PRG"
    bool defaultValue;
};

// The one place the stored value names live: a user's existing settings load by them.
const StoredFlag kFlags[] = {
    {&Preferences::StandardSoftware, "L1", false},
    {&Preferences::TransparentSoftware, "L9", true},
    {&Preferences::ConfirmDriveWrite, "L2", false},
    {&Preferences::ConfirmProgramEdit, "L20", false},
    {&Preferences::ScanAfterOnline, "L3", false},
    {&Preferences::WelcomeAtStartup, "L4", true},
    {&Preferences::StartupQuestions, "L5", false},
    {&Preferences::VisualSetupFirst, "L6", false},
    {&Preferences::OverviewAfterRead, "L7", true},
    {&Preferences::InformationAfterLoad, "L8", true},
    {&Preferences::ShowListMenu, "L10", false},
    {&Preferences::ShowEventLog, "L11", false},
    {&Preferences::ShowScanInformation, "L12", true},
    {&Preferences::OverviewAfterFileLoad, "L13", true},
    {&Preferences::SerialHeartbeat, "L14", true},
    {&Preferences::AdvancedAccess, "L15", false},
    {&Preferences::ConfirmRun, "L16", false},
    {&Preferences::ConfirmStop, "L17", false},
    {&Preferences::ConfirmReset, "L18", false},
    {&Preferences::ConfirmReference, "L19", false},
    {&Preferences::ConfirmKeypadClose, "L21", true},
    {&Preferences::IgnoreCommErrors, "L22", false},
    {&Preferences::ConfirmDirection, "L23", false},
    {&Preferences::Motor50Hz, FactoryDefaults::kDefaultClassValue, false}, // also the default-class window's
    {&Preferences::OfferBackupAfterStart, "L26", true},
    {&Preferences::CheckLimitsOnRead, "L27", false},
    {&Preferences::OperatorWarning, "L28", true},
    {&Preferences::CheckForUpdates, "L50", true},
    {&Preferences::VerifyDownload, "VerifyDownload", false},
    {&Preferences::FirstRun, "KX1TWMC", true},
};

const QString kNodeCount = QStringLiteral("NSC");
constexpr int kNodeCountDefault = 16;

struct StoredText
{
    QString Preferences::*member;
    const char* section;
    const char* name;
    QString (*defaultValue)();
    bool rereadAtStartup; // the main window reads it again when first shown
};

const StoredText kTexts[] = {
    {&Preferences::lastFolder, "FHIS", "SF", [] { return QString(); }, true},
    {&Preferences::manualPdf, "PDF", "MANUAL", [] { return QStringLiteral("KX300M.PDF"); }, true},
    {&Preferences::convertersPdf, "PDF", "SC", [] { return QStringLiteral("KXLINKSC.PDF"); }, true},
    {&Preferences::updateUrl, "UPDATE", "URL", &Preferences::defaultUpdateUrl, false},
    {&Preferences::downloadPage, "UPDATE", "PAGE", &Preferences::defaultHomePage, false},
};

// Linear search by member pointer over kFlags. Each single-flag helper pays this scan.
const StoredFlag& entry(bool Preferences::*member)
{
    for (const StoredFlag& f : kFlags) {
        if (f.member == member)
            return f;
    }
    // Every bool member is in the table; a missing one is a defect of this file.
    Q_UNREACHABLE();
}

// The default is a separate argument rather than f.defaultValue, so loadAtStartup can read the
// same value name with a different default.
bool readFlag(const SettingsStore& store, const StoredFlag& f, bool defaultValue)
{
    return store.readBool(SettingsStore::setupKey(), kPrg, QLatin1String(f.name), defaultValue);
}

// Texts use their own section, not "PRG". The default comes from the function pointer at each
// read.
void readText(const SettingsStore& store, Preferences& p, const StoredText& t)
{
    p.*t.member = store.readString(SettingsStore::setupKey(), QLatin1String(t.section), QLatin1String(t.name),
                                   t.defaultValue());
}

} // namespace

void Preferences::load(const SettingsStore& store)
{
    for (const StoredFlag& f : kFlags)
        this->*f.member = readFlag(store, f, f.defaultValue);
    // Goes through clampNodeCount, so a stored 0 loads as 1 and a stored 40 loads as 31.
    NodesToScan = readStoredNodeCount(store);
    for (const StoredText& t : kTexts)
        readText(store, *this, t);
}

void Preferences::loadAtStartup(const SettingsStore& store)
{
    struct Reread
    {
        bool Preferences::*member;
        bool defaultValue;
    };
    // The main window's own defaults, which differ from the program setup's for three of them.
    const Reread kRereads[] = {{&Preferences::FirstRun, true},
                               {&Preferences::StandardSoftware, false},
                               {&Preferences::TransparentSoftware, false},
                               {&Preferences::ShowListMenu, true},
                               {&Preferences::ShowEventLog, false}};
    // Flags missing from kRereads keep their in-memory value. For example, with nothing stored,
    // TransparentSoftware becomes false here, whereas load gives true.
    for (const Reread& r : kRereads)
        this->*r.member = readFlag(store, entry(r.member), r.defaultValue);
    // Only lastFolder, manualPdf and convertersPdf are marked for rereading. The update URL and
    // download page are left as they are.
    for (const StoredText& t : kTexts) {
        if (t.rereadAtStartup)
            readText(store, *this, t);
    }
}

void Preferences::saveSetup(SettingsStore& store) const
{
    // Every flag is written, FirstRun included, but no text is. NodesToScan is written as held and
    // is clamped only when read back.
    for (const StoredFlag& f : kFlags)
        store.writeBool(SettingsStore::setupKey(), kPrg, QLatin1String(f.name), this->*f.member);
    writeStoredNodeCount(store, NodesToScan);
}

void Preferences::store(SettingsStore& store, bool Preferences::*flag, bool value)
{
    // Memory and the store change together, so a later readStored agrees with this member.
    this->*flag = value;
    writeStored(store, flag, value);
}

bool Preferences::readStored(const SettingsStore& store, bool Preferences::*flag)
{
    const StoredFlag& f = entry(flag);
    // Reads the store, not this object, so the result can differ from memory after writeStored.
    return readFlag(store, f, f.defaultValue);
}

void Preferences::writeStored(SettingsStore& store, bool Preferences::*flag, bool value)
{
    store.writeBool(SettingsStore::setupKey(), kPrg, QLatin1String(entry(flag).name), value);
}

int Preferences::readStoredNodeCount(const SettingsStore& store)
{
    return clampNodeCount(store.readInt(SettingsStore::setupKey(), kPrg, kNodeCount, kNodeCountDefault));
}

void Preferences::writeStoredNodeCount(SettingsStore& store, int nodes)
{
    store.writeInt(SettingsStore::setupKey(), kPrg, kNodeCount, nodes);
}

QString Preferences::valueName(bool Preferences::*flag)
{
    // The same name is used as the stored value name in "PRG". The check boxes carry it to
    // identify their flag.
    return QLatin1String(entry(flag).name);
}

// Compares all flags, all texts and the node count, so two objects loaded from an unchanged store
// compare equal.
bool Preferences::operator==(const Preferences& o) const
{
    for (const StoredFlag& f : kFlags) {
        if (this->*f.member != o.*f.member)
            return false;
    }
    for (const StoredText& t : kTexts) {
        if (this->*t.member != o.*t.member)
            return false;
    }
    return NodesToScan == o.NodesToScan;
}

} // namespace kx
