#include "app/shell/shell_settings.h"

#include <cmath>
#include <optional>

#include "app/session/session.h"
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

std::string ReadStartUpValues(Session& s)
{
    const common::IniFile& ini = s.settings;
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
    if (s.PrinterFontSize == 0) {
        s.PrinterFontSize = 5;
        s.PrinterFontName = "Arial";
    }
    if (s.ListFontSize == 0) {
        s.ListFontSize = 8;
        s.ListFontName = "LinePrinter";
    }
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
    try {
        ini.Set(kStartUpSection, "Run", s.RunCommandLine);
        ini.Set(kStartUpSection, "FontN", s.LabelFontName);
        ini.Set(kStartUpSection, "FontS", SettingText(s.LabelFontSize));
        ini.Set(kStartUpSection, "PFontN", s.PrinterFontName);
        ini.Set(kStartUpSection, "PFontS", SettingText(s.PrinterFontSize));
        ini.Set(kStartUpSection, "FFontN", s.ListFontName);
        ini.Set(kStartUpSection, "FFontS", SettingText(s.ListFontSize));
        ini.Set(kViewEntsSection, "Snap", SettingText(s.store.input.SnapSetting));
        ini.Set(kStartUpSection, "ToolB0", s.ToolbarFlags[0]);
        ini.Set(kStartUpSection, "ToolB1", s.ToolbarFlags[1]);
    } catch (const std::invalid_argument& e) {
        s.prompter.Message(std::string("A setting could not be stored: ") + e.what(), kProduct,
                           common::Icon::Exclamation);
    }
    s.SaveSettings();
}

}  // namespace shell
