#pragma once

namespace engine {

// Chooses the size the 3D scene is drawn at, as a fraction of the window (the UI is always drawn
// at full size). Frames over budget lower the scale; it climbs back one step at a time once the
// frames would fit at the higher scale too, so it settles instead of swinging between two sizes.
// Decisions are made on windows of frames (one slow frame moves nothing), and a raise needs
// several windows with room in a row.
class DynamicResolution {
  public:
    struct Settings {
        double budgetMs = 1000.0 / 60.0;  // a frame's work time at the display's rate
        float minScale = 0.5f;
        float maxScale = 1.0f;
        float step = 0.1f;        // one raise; a drop may take several steps at once
        int windowFrames = 8;     // frames averaged per decision
        int roomWindows = 3;      // windows in a row with room before a raise
        double lowerAbove = 1.0;  // of the budget: the window's mean over it lowers the scale
        double aimBelow = 0.85;   // of the budget: where a change aims the mean
    };

    DynamicResolution() : DynamicResolution(Settings{}) {}
    explicit DynamicResolution(const Settings& settings);

    // One frame's work time (milliseconds, at the current scale); returns the scale for the next.
    float addFrame(double workMs);
    float scale() const { return scale_; }
    // A fixed scale (a screenshot at a given size); 0 goes back to choosing.
    void force(float scale);
    bool forced() const { return forced_; }
    const Settings& settings() const { return settings_; }

  private:
    void change(float to);

    Settings settings_;
    float scale_;
    bool forced_ = false;
    double sum_ = 0;
    int frames_ = 0;
    int roomWindows_ = 0;
};

}  // namespace engine
