#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/headless/AutoplayWatcher.h"
#include "app/headless/CommandLine.h"

namespace busline {

class GameSession;
class LevelHost;

// A first run without a display that shows the game: from the start-up through the menu to
// city level 1's completion panel on the autopilot, on the virtual clock, a line for each
// event and a progress line while the bus drives. Its moments are drawn offscreen, saved as
// pictures and laid side by side on a contact sheet, in a folder it names at the end.
class FirstRun : AutoplayWatcher {
public:
    // Pictures are drawn at this size.
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    // `terminal`: the printout goes to a terminal, so the progress line is rewritten in place;
    // otherwise a plain progress line comes every so often.
    FirstRun(Options options, std::ostream& out, std::ostream& err, bool terminal);

    // The process's exit code: 0 once the level was completed and every picture written.
    int run();

private:
    struct Picture {
        std::string caption;
        std::filesystem::path file;
        std::vector<unsigned char> pixels;  // as Screenshot::read gives them
    };
    struct Pending {
        AutoplayMoment moment;
        double at;  // game time
    };
    struct Drawing;

    void said(const std::string& line) override;
    void reached(AutoplayMoment moment) override;
    void frameRun() override;

    // Draws the game as the window shows it and keeps the picture, once a caption; the file's
    // name is its number and `file`.
    void take(const char* file, const char* caption);
    // One line of the printout, over the progress line when it stands on a terminal.
    void print(const std::string& line);
    void showProgress();
    std::string stamp() const;
    // The folder the pictures go to, made when it does not exist; empty with the reason kept.
    std::filesystem::path pictureFolder();
    // The pictures side by side with their captions, drawn and saved as one PNG.
    std::string writeContactSheet(const std::filesystem::path& file);
    void sayCompletion();

    Options m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    bool m_terminal;
    GameSession* m_session = nullptr;
    Drawing* m_drawing = nullptr;
    std::filesystem::path m_folder;
    std::vector<Picture> m_pictures;
    std::vector<Pending> m_pending;
    std::string m_trouble;  // why a picture could not be written
    bool m_driving = false;
    double m_progressShown = -1;  // game time of the last progress line
    bool m_progressOnScreen = false;
    int m_coinsBefore = 0;
};

}  // namespace busline
