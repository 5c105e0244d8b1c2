// List-form text files: Write # lines, Input # fields and Print # lines.
#include <algorithm>
#include <string>
#include <type_traits>

#include "common/text.h"

namespace common {

namespace {

// Writes comma-separated lines with quoted strings, reads such text back field by field, and lays
// out print lines by column. ListInput holds the whole text and a position; each of its reading
// methods tests for the end, reports the field's start to Took and then moves past the field and
// its separator. Took derives the line and field numbers from those starts, so they must come in
// rising order. SplitListFields runs the same field parser over a single line. PrintLine stands
// apart and works out its columns from the text gathered so far.
bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// Passes over one line end (CR LF, CR or LF) at pos, if there is one.
void SkipLineEnd(std::string_view t, std::size_t& pos)
{
    if (pos < t.size() && t[pos] == '\r') {
        ++pos;
        if (pos < t.size() && t[pos] == '\n') {
            ++pos;
        }
    } else if (pos < t.size() && t[pos] == '\n') {
        ++pos;
    }
}

// Passes over the end of a field: one comma or one line end.
void SkipFieldEnd(std::string_view t, std::size_t& pos, bool* endedAtComma)
{
    if (pos < t.size() && t[pos] == ',') {
        ++pos;
        if (endedAtComma) {
            *endedAtComma = true;
        }
        // Only the comma is passed over: in "a," before a line end, the next field is the empty
        // one left on that line.
        return;
    }
    SkipLineEnd(t, pos);
}

// The text of a quoted field; pos is on the opening quote. A doubled quote
// inside stands for one; the field also ends at its line end when the closing
// quote is missing. Whatever follows the closing quote up to the next comma
// or line end is passed over.
std::string TakeListQuoted(std::string_view t, std::size_t& pos)
{
    std::string out;
    ++pos;
    while (pos < t.size() && !IsLineEnd(t[pos])) {
        if (t[pos] == '"') {
            if (pos + 1 < t.size() && t[pos + 1] == '"') {
                out += '"';
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        out += t[pos++];
    }
    while (pos < t.size() && t[pos] != ',' && !IsLineEnd(t[pos])) {
        ++pos;
    }
    return out;
}

void SkipBlanks(std::string_view t, std::size_t& pos)
{
    while (pos < t.size() && (t[pos] == ' ' || t[pos] == '\t')) {
        ++pos;
    }
}

// One text field by the Input # rules; pos is at the field's start and is
// left after its comma or line end.
std::string TakeTextField(std::string_view t, std::size_t& pos, bool* endedAtComma)
{
    if (endedAtComma) {
        *endedAtComma = false;
    }
    SkipBlanks(t, pos);
    std::string out;
    if (pos < t.size() && t[pos] == '"') {
        out = TakeListQuoted(t, pos);
    } else {
        std::size_t start = pos;
        while (pos < t.size() && t[pos] != ',' && !IsLineEnd(t[pos])) {
            ++pos;
        }
        std::size_t end = pos;
        // Only unquoted text loses its trailing blanks; blanks inside quotes are kept.
        while (end > start && (t[end - 1] == ' ' || t[end - 1] == '\t')) {
            --end;
        }
        out.assign(t.substr(start, end - start));
    }
    SkipFieldEnd(t, pos, endedAtComma);
    return out;
}

// Doubles each inner quote, which TakeListQuoted undoes: a"b is written as "a""b".
std::string Quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
    return out;
}

}  // namespace

std::string WriteListLine(const std::vector<ListValue>& values)
{
    std::string line;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        std::visit(
            [&line](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    line += Quoted(v);
                } else if constexpr (std::is_same_v<T, double>) {
                    line += ShortForm(v);
                } else if constexpr (std::is_same_v<T, float>) {
                    // A float has its own form, so that it is not written with the digits of its
                    // double expansion.
                    line += ShortFormSingle(v);
                } else {
                    line += std::to_string(v);
                }
            },
            values[i]);
    }
    return line;
}

ListInput::ListInput(std::string text) : text_(std::move(text)) {}

// Counts the line ends between the last counted place and start, so the text is scanned only once
// over all calls.
void ListInput::Took(std::size_t start)
{
    // CR LF, CR and LF each end one line.
    for (; counted_ < start && counted_ < text_.size(); ++counted_) {
        const char c = text_[counted_];
        // An LF right after a CR belongs to the line end already counted.
        if (c == '\r' || (c == '\n' && (counted_ == 0 || text_[counted_ - 1] != '\r'))) {
            ++countedLine_;
        }
    }
    // A field on the same line as the previous one gets the next number; the first on a later line
    // gets 1.
    fieldInLine_ = countedLine_ == line_ ? fieldInLine_ + 1 : 1;
    line_ = countedLine_;
    fieldStart_ = start;
}

// Searches outward from the start of the last field taken to the line ends on both sides. The
// result is a view into text_, valid only as long as this object and its text are.
std::string_view ListInput::LineOfField() const
{
    const std::string_view t = text_;
    std::size_t from = std::min(fieldStart_, t.size());
    while (from > 0 && !IsLineEnd(t[from - 1])) {
        --from;
    }
    std::size_t to = from;
    while (to < t.size() && !IsLineEnd(t[to])) {
        ++to;
    }
    return t.substr(from, to - from);
}

// nullopt means the end of the text; an empty field is an empty string. After "a," at the very end
// no further field comes, whereas SplitListFields gives a second, empty one.
std::optional<std::string> ListInput::Field()
{
    if (AtEnd()) {
        return std::nullopt;
    }
    Took(pos_);
    return TakeTextField(text_, pos_, nullptr);
}

std::optional<double> ListInput::Number()
{
    const std::optional<std::string> field = NumberField();
    if (!field) {
        return std::nullopt;
    }
    return Val(*field);
}

std::optional<std::string> ListInput::NumberField()
{
    const std::string_view t = text_;
    // Line ends separate numbers like blanks do.
    while (pos_ < t.size() && (t[pos_] == ' ' || t[pos_] == '\t' || IsLineEnd(t[pos_]))) {
        ++pos_;
    }
    // Tested after the skipping: with only blanks or line ends left, AtEnd was false before the
    // call and there is still no number.
    if (AtEnd()) {
        return std::nullopt;
    }
    Took(pos_);
    // A comma in place of a number is an empty field, not the end of the data.
    if (t[pos_] == ',') {
        ++pos_;
        return std::string();
    }
    std::string field;
    if (t[pos_] == '"') {
        field = TakeListQuoted(t, pos_);
    } else {
        std::size_t start = pos_;
        while (pos_ < t.size() && t[pos_] != ',' && t[pos_] != ' ' && t[pos_] != '\t' &&
               !IsLineEnd(t[pos_])) {
            ++pos_;
        }
        field.assign(t.substr(start, pos_ - start));
    }
    // Blanks end a number, so a comma behind them has to be taken along with it. Otherwise "1 ,2"
    // would give an empty field between 1 and 2.
    SkipBlanks(t, pos_);
    SkipFieldEnd(t, pos_, nullptr);
    return field;
}

// Takes the rest of the line from the current position, commas and quotes included; an empty line
// gives an empty string.
std::optional<std::string> ListInput::WholeLine()
{
    if (AtEnd()) {
        return std::nullopt;
    }
    const std::string_view t = text_;
    std::size_t start = pos_;
    Took(start);
    while (pos_ < t.size() && !IsLineEnd(t[pos_])) {
        ++pos_;
    }
    std::string line(t.substr(start, pos_ - start));
    SkipLineEnd(t, pos_);
    return line;
}

bool ListInput::AtEnd() const
{
    return pos_ >= text_.size();
}

bool ListInput::LineGoesOn() const
{
    // Just after a line end the line is finished; without this test the loop would look into the
    // next line.
    if (pos_ > 0 && IsLineEnd(text_[pos_ - 1])) {
        return false;
    }
    for (std::size_t p = pos_; p < text_.size() && !IsLineEnd(text_[p]); ++p) {
        if (text_[p] != ' ' && text_[p] != '\t') {
            return true;
        }
    }
    return false;
}

std::vector<std::string> SplitListFields(std::string_view line)
{
    // Only the first line counts.
    std::size_t lineEnd = 0;
    while (lineEnd < line.size() && !IsLineEnd(line[lineEnd])) {
        ++lineEnd;
    }
    line = line.substr(0, lineEnd);
    std::vector<std::string> fields;
    std::size_t pos = 0;
    // Starts true so that even an empty line gives one empty field. TakeTextField clears it on
    // each call and sets it again only at a comma, so "a," gives two fields.
    bool comma = true;
    while (comma) {
        fields.push_back(TakeTextField(line, pos, &comma));
    }
    return fields;
}

// ---- Print # ---------------------------------------------------------------

std::size_t PrintLine::Column() const
{
    std::size_t nl = line_.rfind('\n');
    std::size_t start = nl == std::string::npos ? 0 : nl + 1;
    // Columns count from 1 and name the place of the next character: after five characters the
    // column is 6.
    return line_.size() - start + 1;
}

PrintLine& PrintLine::Text(std::string_view s)
{
    line_ += s;
    return *this;
}

PrintLine& PrintLine::Number(double x)
{
    line_ += common::Str(x);
    line_ += ' ';
    return *this;
}

PrintLine& PrintLine::Single(float x)
{
    line_ += StrSingle(x);
    line_ += ' ';
    return *this;
}

PrintLine& PrintLine::Integer(std::int32_t x)
{
    line_ += common::Str(x);
    line_ += ' ';
    return *this;
}

PrintLine& PrintLine::Zone()
{
    constexpr std::size_t kZoneWidth = 14;
    std::size_t used = Column() - 1;
    // Always moves on by at least one blank: 5 used columns are filled to 14, and 14 used go to
    // 28.
    std::size_t target = (used / kZoneWidth + 1) * kZoneWidth;
    line_.append(target - used, ' ');
    return *this;
}

PrintLine& PrintLine::Tab(int column)
{
    std::size_t target = column < 1 ? 1 : static_cast<std::size_t>(column);
    std::size_t col = Column();
    if (col < target) {
        line_.append(target - col, ' ');
    } else if (col > target) {
        // The column has already been passed, so it is reached on a new line: Tab(10) at column 15
        // breaks the line and adds 9 blanks, while at column 4 it adds 6.
        line_ += "\r\n";
        line_.append(target - 1, ' ');
    }
    return *this;
}

}  // namespace common
