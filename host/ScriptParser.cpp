/*
 * Turns script text into ScriptSteps, one for each line that is not blank and does not start with
 * '#'. Each line is trimmed and split into words, and `read` fills a step according to its first
 * word. Any line that `read` rejects ends the parse with an error naming that line and no steps at
 * all, so a script either runs whole or not at all.
 */
#include "host/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace host {

namespace {

constexpr double longestWait = 3600;

std::string trim(const std::string& text)
{
    // Strips spaces, tabs and the '\r' that CRLF line endings leave behind; a line of only these
    // becomes empty.
    auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

std::vector<std::string> words(const std::string& text)
{
    std::vector<std::string> list;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        list.push_back(word);
    return list;
}

bool number(const std::string& text, double& value)
{
    // The whole text must be one finite number: '1.5' passes, '1.5s' fails because `end` stops at
    // 's', and 'inf' fails isfinite.
    auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    return problem == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// The text after the first `count` words, as written.
std::string restAfter(const std::string& line, int count)
{
    // Each pass skips the blanks before a word and then the word itself. For 'tap text Sign in'
    // with count 2, `at` ends on the blank after 'text', and the trimmed rest is 'Sign in'. A line
    // with nothing after those words gives empty.
    std::size_t at = 0;
    for (int i = 0; i < count; ++i) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos)
            return {};
    }
    return trim(line.substr(at));
}

// Fills the step from the line, or answers what is wrong with it.
std::string read(const std::string& line, ScriptStep& step)
{
    // `line` is already trimmed and non-empty, so `w` holds at least one word and w[0] exists.
    auto w = words(line);
    const std::string& verb = w[0];
    using Kind = ScriptStep::Kind;
    if (verb == "tap") {
        if (w.size() < 2)
            return "tap needs 'tag N', 'point X Y' or 'text TEXT'";
        if (w[1] == "tag") {
            double tag = 0;
            // Accepts only whole numbers no larger than 1e9 in size, so the cast to int below
            // cannot overflow; 'tap tag 3.5' fails the floor test.
            if (w.size() != 3 || !number(w[2], tag) || tag != std::floor(tag) || std::fabs(tag) > 1e9)
                return "tap tag needs one whole number";
            if (tag == 0)
                return "tag 0 is every view without a tag; tap a tag of its own";
            step.kind = Kind::TapTag;
            step.tag = static_cast<int>(tag);
            return {};
        }
        if (w[1] == "point") {
            if (w.size() != 4 || !number(w[2], step.point.x) || !number(w[3], step.point.y))
                return "tap point needs X and Y in points";
            step.kind = Kind::TapPoint;
            return {};
        }
        if (w[1] == "text") {
            step.text = restAfter(line, 2);
            if (step.text.empty())
                return "tap text needs the text to tap";
            step.kind = Kind::TapText;
            return {};
        }
        return "tap needs 'tag N', 'point X Y' or 'text TEXT', not '" + w[1] + "'";
    }
    if (verb == "type") {
        step.text = restAfter(line, 1);
        if (step.text.empty())
            return "type needs the text to type";
        step.kind = Kind::Type;
        return {};
    }
    // The three verbs that take no argument share one check and are told apart only when the kind
    // is set.
    if (verb == "type-sms-code" || verb == "paste" || verb == "return") {
        if (w.size() != 1)
            return verb + " takes nothing after it";
        step.kind = verb == "return" ? Kind::Return : verb == "paste" ? Kind::Paste : Kind::TypeSmsCode;
        return {};
    }
    if (verb == "swipe") {
        if (w.size() != 5 || !number(w[1], step.point.x) || !number(w[2], step.point.y) || !number(w[3], step.to.x) || !number(w[4], step.to.y))
            return "swipe needs FROM-X FROM-Y TO-X TO-Y in points";
        step.kind = Kind::Swipe;
        return {};
    }
    if (verb == "wait") {
        if (w.size() != 2 || !number(w[1], step.seconds) || step.seconds < 0 || step.seconds > longestWait)
            return "wait needs seconds from 0 to 3600";
        step.kind = Kind::Wait;
        return {};
    }
    if (verb == "shot") {
        step.text = restAfter(line, 1);
        // The name must pass isSafeShotName; an empty rest, as in a bare 'shot', fails it too.
        if (!ScriptParser::isSafeShotName(step.text))
            return "shot needs a file name of letters, digits, '-', '_' or '.', not starting with '.'";
        step.kind = Kind::Shot;
        return {};
    }
    return "unknown step '" + verb + "' (tap, type, type-sms-code, paste, return, swipe, wait, shot)";
}

}

bool ScriptParser::isSafeShotName(const std::string& name)
{
    // Accepts names of 1 to 100 characters made only of letters, digits, '-', '_' and '.', with no
    // leading '.'. With no slash and no leading dot, the name cannot be '..' or point into another
    // folder. The unsigned char loop keeps isalnum's argument in range.
    if (name.empty() || name.size() > 100 || name.front() == '.')
        return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == '.'))
            return false;
    return true;
}

ScriptParseResult ScriptParser::parse(const std::string& script)
{
    ScriptParseResult result;
    std::istringstream in(script);
    // Counts every raw line, skipped ones included, so messages name the line where it sits in the
    // file.
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        std::string line = trim(raw);
        if (line.empty() || line.front() == '#')
            continue;
        ScriptStep step;
        step.line = number;
        step.source = line;
        if (std::string problem = read(line, step); !problem.empty()) {
            result.error = "line " + std::to_string(number) + ": " + problem + " (in '" + line + "')";
            result.steps.clear();
            return result;
        }
        result.steps.push_back(std::move(step));
    }
    return result;
}

ScriptParseResult ScriptParser::parseFile(const std::string& path)
{
    // Read in binary so the text reaches `parse` byte for byte; the '\r' of CRLF lines is dropped
    // later by trim.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScriptParseResult result;
        result.error = "cannot read the script '" + path + "'";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

}
