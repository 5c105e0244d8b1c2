#include "app/shell/shell_settings.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "app/model/store/model_store.h"
#include "app/session/session.h"
#include "app/views/view_windows.h"
#include "common/errors.h"
#include "common/field_reader.h"
#include "common/text.h"

namespace shell {

float SettingNumber(std::string_view text)
{
    // Read whole as every number field is: "12x" is no size, never 12.
    const std::optional<double> v = common::ReadNumberField(text);
    return v && std::fabs(*v) <= 3.4e38 ? float(*v) : 0.0f;
}

std::string SettingText(float value)
{
    return common::Trim(common::StrSingle(value));
}

namespace {

// A font whose size reads as 0 takes the default name and size.
void FontDefault(std::string& name, float& size, const char* defaultName, float defaultSize)
{
    if (size == 0) {
        size = defaultSize;
        name = defaultName;
    }
}

// A setting the exit writes: its place, its text and what it stands for
// (a palette flag is read by its first character: "N" hidden, else shown).
struct ExitValue {
    const char* section;
    const char* key;
    std::string text;
    std::string meaning = text;
};

// The values the exit writes, each as it is written.
std::vector<ExitValue> ExitValues(const std::string& run, const std::string& fontN, float fontS,
                                  const std::string& pFontN, float pFontS, const std::string& fFontN,
                                  float fFontS, float snap, const std::array<std::string, 2>& toolbars)
{
    const auto shown = [](const std::string& flag) {
        return std::string(flag.substr(0, 1) == "N" ? "N" : "V");
    };
    return {{kStartUpSection, "Run", run},
            {kStartUpSection, "FontN", fontN},
            {kStartUpSection, "FontS", SettingText(fontS)},
            {kStartUpSection, "PFontN", pFontN},
            {kStartUpSection, "PFontS", SettingText(pFontS)},
            {kStartUpSection, "FFontN", fFontN},
            {kStartUpSection, "FFontS", SettingText(fFontS)},
            {kViewEntsSection, "Snap", SettingText(snap)},
            {kStartUpSection, "ToolB0", toolbars[0], shown(toolbars[0])},
            {kStartUpSection, "ToolB1", toolbars[1], shown(toolbars[1])}};
}

// The values the exit writes as the session took them from `ini` at the
// start, with the defaults of a size that reads as 0 and of a snap step
// that does not read.
std::vector<ExitValue> ExitValuesTaken(const common::IniFile& ini)
{
    const auto size = [&](const char* key, const char* deflt) {
        return SettingNumber(ini.Get(kStartUpSection, key, deflt));
    };
    std::string pFontN = ini.Get(kStartUpSection, "PFontN", "Arial");
    float pFontS = size("PFontS", "5");
    FontDefault(pFontN, pFontS, "Arial", 5);
    std::string fFontN = ini.Get(kStartUpSection, "FFontN", "LinePrinter");
    float fFontS = size("FFontS", "8");
    FontDefault(fFontN, fFontS, "LinePrinter", 8);
    const float snap =
        float(views::NumericSetting(ini, kViewEntsSection, "Snap").value_or(model::InputState{}.SnapSetting));
    return ExitValues(ini.Get(kStartUpSection, "Run", ""), ini.Get(kStartUpSection, "FontN", ""),
                      size("FontS", ""), pFontN, pFontS, fFontN, fFontS, snap,
                      {ini.Get("Startup", "ToolB0", ""), ini.Get("Startup", "ToolB1", "")});
}

}  // namespace

std::string ReadStartUpValues(Session& s)
{
    const common::IniFile& ini = s.settings;
    s.SettingsAsRead = ini;
    std::string unread;
    // A size kept that is no number is said: the font then takes its default.
    const auto size = [&](const char* key, const char* deflt, const char* taken) {
        const std::string text = ini.Get(kStartUpSection, key, deflt);
        const float v = SettingNumber(text);
        if (v == 0.0f && !common::Trim(text).empty() && !common::ReadNumberField(text)) {
            unread += (unread.empty() ? "" : "\n") + ini.Path().filename().string() + " [" + kStartUpSection +
                      "] " + key + ": \"" + common::Trim(text) + "\" is not a size: " + taken + " is used";
        }
        return v;
    };
    s.RunCommandLine = ini.Get(kStartUpSection, "Run", "");
    s.UserName = ini.Get(kStartUpSection, "User", "");
    s.LabelFontName = ini.Get(kStartUpSection, "FontN", "");
    s.LabelFontSize = size("FontS", "", "the default size");
    s.PrinterFontName = ini.Get(kStartUpSection, "PFontN", "Arial");
    s.PrinterFontSize = size("PFontS", "5", "Arial 5");
    s.ListFontName = ini.Get(kStartUpSection, "FFontN", "LinePrinter");
    s.ListFontSize = size("FFontS", "8", "LinePrinter 8");
    return unread;
}

void ApplyFontDefaults(Session& s)
{
    FontDefault(s.PrinterFontName, s.PrinterFontSize, "Arial", 5);
    FontDefault(s.ListFontName, s.ListFontSize, "LinePrinter", 8);
}

void ReadToolbarFlags(Session& s)
{
    for (int i = 0; i <= 1; ++i) {
        const std::string v = s.settings.Get("Startup", "ToolB" + std::to_string(i), "");
        s.ToolbarFlags[std::size_t(i)] = v.substr(0, 1);
    }
}

void WriteViewGeometry(Session& s, const ViewWindowGeometry& g)
{
    if (g.State == 0) {
        s.settings.SetInt(kFormsSection, "ViewT", g.Top);
        s.settings.SetInt(kFormsSection, "ViewL", g.Left);
        s.settings.SetInt(kFormsSection, "ViewH", g.Height);
        s.settings.SetInt(kFormsSection, "ViewW", g.Width);
    }
    s.settings.SetInt(kFormsSection, "ViewState", g.State);
    s.SaveSettings();
}

void WriteExitSettings(Session& s)
{
    common::IniFile& ini = s.settings;
    // A value the session did not change keeps the text the file holds for
    // it, one the program could not read included ("FontS=abc" stays, where
    // its default is used); a key the file lacks is written.
    const std::vector<ExitValue> taken = ExitValuesTaken(s.SettingsAsRead);
    const std::vector<ExitValue> values =
        ExitValues(s.RunCommandLine, s.LabelFontName, s.LabelFontSize, s.PrinterFontName, s.PrinterFontSize,
                   s.ListFontName, s.ListFontSize, s.store.input.SnapSetting, s.ToolbarFlags);
    try {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const ExitValue& v = values[i];
            if (v.meaning != taken[i].meaning || !s.SettingsAsRead.Get(v.section, v.key)) {
                ini.Set(v.section, v.key, v.text);
            }
        }
    } catch (const std::invalid_argument& e) {
        s.prompter.Message(std::string("A setting could not be stored: ") + e.what(), kProduct,
                           common::Icon::Exclamation);
    }
    s.SaveSettings();
}

}  // namespace shell
