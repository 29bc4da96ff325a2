#pragma once

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "App.h"

namespace eng {

// Runs a test script of one command per line against the running application. A line
// "#= TEXT" expects TEXT in what the command just before it printed; "repeat N" runs
// the lines up to its "end" N times. Exit codes: 0 all done (or the game was asked to
// end), 1 a failed expectation, 2 an unknown or malformed command.
class Harness {
public:
    // A command handler gets the rest of the line. It returns normally when done,
    // or reports a fault with fail() / malformed().
    using Command = std::function<void(const std::string& args)>;
    using Dump = std::function<nlohmann::json(const std::string& args)>;

    explicit Harness(App& app);

    void addCommand(const std::string& name, Command fn);
    void addDump(const std::string& what, Dump fn);

    int run(std::istream& in);
    // Runs the lines of `script` (whole repeats among them) and returns the exit code;
    // `printed` receives what the commands printed, and `fault` what ended the run early.
    int runScript(const std::string& script, std::string& printed, std::string& fault);

    // For handlers: a failed expectation, or a malformed line.
    [[noreturn]] void fail(const std::string& what);
    [[noreturn]] void malformed(const std::string& what);
    // One JSON line on standard output, flushed; returns the line without its end.
    static std::string print(const nlohmann::json& j);
    // Runs frames: headless, as fast as possible and drawn only for screenshots;
    // windowed, drawn and paced at the display rate.
    void frames(int n);

    static nlohmann::json dumpObject(DisplayObject& o);
    App& app() { return app_; }
    // The number of the script line being run (counted from 1).
    int line() const { return line_; }

private:
    // A run that ends because the game was asked to quit is not a failure.
    static constexpr int QUIT = -1;
    struct Fault {
        int code;
        std::string what;
    };
    // A fault already reported: the run ends with its code.
    struct Stop {
        int code;
    };
    struct Line {
        int number;
        std::string text;
    };
    void execute(const std::string& line);
    // Runs lines [from, to) of a block that holds the end of every repeat it opens.
    void runLines(const std::vector<Line>& lines, size_t from, size_t to);
    void expect(const std::string& want);
    // The script's next line; false at its end.
    bool nextLine(std::istream& in, std::string& line);
    App& app_;
    int line_ = 0;
    // What the last command printed, for the expectations that follow it.
    std::string output_;
    int outputLine_ = 0;
    std::string fault_;
    std::shared_ptr<void> reader_;  // the lines a windowed run's reader thread hands over
    std::map<std::string, Command> commands_;
    std::map<std::string, Dump> dumps_;
};

}  // namespace eng
