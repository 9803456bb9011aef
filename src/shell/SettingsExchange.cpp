#include "shell/SettingsExchange.h"

#include <cstring>
#include <iterator>
#include <string>

#include "i18n/LanguageFile.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/Text.h"
#include "platform/WindowPlacementService.h"
#include "settings/ConfigStore.h"
#include "shell/AppState.h"

namespace {
constexpr char16_t kSection[] = u"General";
// The file a save is written to before it replaces the settings file.
constexpr char16_t kSavingSuffix[] = u".saving";

// A path setting is read into the whole of its buffer, so that one longer
// than a path can be is seen and dropped: a path is never cut. (A settings
// file of any earlier version holds at most 259 characters there.)
void ExchangePath(ConfigStore& store, const char16_t* key, char16_t (&path)[limits::kPathChars + 2]) {
    store.ExchangeString(key, path, u"", std::int32_t(std::size(path)));
    if (!store.writing && std::char_traits<char16_t>::length(path) >= std::size_t(limits::kPathChars)) path[0] = 0;
}
}  // namespace

bool IsPlacementPlausible(const WindowPlacementRecord& r, std::int32_t screenWidth, std::int32_t screenHeight) {
    // In 64 bits: the rectangle comes from a file and may hold any values.
    const std::int64_t left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    return right - left > 20 && bottom - top > 20 && right > 5 && top >= -10 && left + 20 < screenWidth &&
           top + 20 < screenHeight && r.showCommand != 0;
}

void ExchangeOptions(ConfigStore& store, AppOptions& o) {
    store.ExchangeBool(u"ShowGridLines", o.showGridLines, 0);
    store.ExchangeInt(u"SaveFilterIndex", o.saveFilterIndex, 0);
    store.ExchangeBool(u"ShowInfoTip", o.showInfoTip, 1);
    store.ExchangeBool(u"ShowTimeInGMT", o.showTimeInGmt, 0);
    store.ExchangeBool(u"NeutraliseFormulas", o.neutraliseFormulas, 0);
    store.ExchangeBool(u"ShowDetailsPane", o.showDetailsPane, 0);
    store.ExchangeBool(u"RecoverDeletedRows", o.recoverDeletedRows, 0);
    ExchangePath(store, u"CopyFilesFolder", o.copy.copyFilesFolder);
    store.ExchangeBool(u"NewNameIfExist", o.copy.newNameIfExist, 1);
    store.ExchangeBool(u"UseWebSiteDirStructure", o.copy.useWebSiteDirStructure, 0);
    store.ExchangeBool(u"UpdateModifiedTime", o.copy.updateModifiedTime, 0);
    store.ExchangeBool(u"RememberFilename", o.rememberFilename, 0);
    // Loading: as just loaded, so a file without "RememberFilename" never sets the path.
    if (o.rememberFilename) ExchangePath(store, u"CacheDBFilename", o.cacheDbFilename);
}

void ExchangeWindowPlacement(ConfigStore& store, AppState& app) {
    if (store.writing) {
        if (app.window) {
            app.placement.length = sizeof(WindowPlacementRecord);
            platform::ReadWindowPlacement(app.window, app.placement);
        }
    } else {
        std::memset(&app.placement, 0, sizeof app.placement);
    }
    store.ExchangeBinary(u"WinPos", &app.placement, sizeof(WindowPlacementRecord));
    if (!store.writing) ApplyWindowPlacement(app);
}

void ApplyWindowPlacement(AppState& app) {
    if (!app.window) return;
    std::int32_t width = 0, height = 0;
    platform::PrimaryScreenSize(width, height);
    if (!IsPlacementPlausible(app.placement, width, height)) return;
    WindowPlacementRecord& record = app.placement;
    record.length = sizeof(WindowPlacementRecord);
    const std::uint32_t kept = record.showCommand;
    record.showCommand = kShowDefault;
    platform::WriteWindowPlacement(app.window, record);
    record.showCommand = kept;   // decides how the window is first shown
}

void ExchangeConfiguration(AppState& app, std::int32_t writing) {
    if (app.noSaveLoad) return;
    const std::u16string fileName = ConfigFilePath();
    if (!fileName.empty()) ExchangeConfigurationFile(app, writing, fileName);
}

std::u16string UnreachableProfileFiles(bool settingsWritten, bool* settingsRefused) {
    const auto refusal = [](const char16_t* what, const std::u16string& path) {
        return u"The " + std::u16string(what) + u" \"" + path +
               u"\" cannot be used: the system's profile functions take no path of " +
               platform::DecimalText(limits::kShortPathChars) + u" characters or more.";
    };
    if (settingsRefused) *settingsRefused = false;
    const std::u16string settings = ConfigFilePath();
    if (!settings.empty()) {
        const bool reachable = platform::ProfileFileReachable(settings.c_str()) &&
                               (!settingsWritten || platform::ProfileFileReachable((settings + kSavingSuffix).c_str()));
        if (!reachable && (settingsWritten || platform::PathExists(settings))) {
            if (settingsRefused) *settingsRefused = true;
            return refusal(u"settings file", settings);
        }
    }
    const std::u16string language = LanguageFilePath();
    if (!language.empty() && !platform::ProfileFileReachable(language.c_str()) && platform::PathExists(language))
        return refusal(u"language file", language);
    return {};
}

namespace {
void ExchangeAll(ConfigStore& store, AppState& app) {
    ExchangeOptions(store, app.options);
    ExchangeWindowPlacement(store, app);
    app.list.ExchangeSettings(store);
}
}  // namespace

bool ExchangeConfigurationFile(AppState& app, std::int32_t writing, const std::u16string& fileName) {
    if (!writing) {
        ConfigStore store(0, fileName.c_str(), kSection);
        ExchangeAll(store, app);
        return true;
    }
    // The save goes to a file of its own beside the settings file, which
    // takes the settings file's place only once every key is in it: a save
    // that fails half-way (a full disk, the end of the process) leaves the
    // previous settings as they were. Starting from no file, the save holds
    // exactly the keys of this save.
    const std::u16string saving = fileName + kSavingSuffix;
    if (!platform::RemoveFile(saving)) return false;
    ConfigStore store(1, saving.c_str(), kSection);
    ExchangeAll(store, app);
    if (!store.writeFailed && platform::RenameOver(saving, fileName)) return true;
    platform::RemoveFile(saving);
    return false;
}
