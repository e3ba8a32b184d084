#pragma once
// The on-screen debug log: a text buffer that the network and SDK code write to, shown with a
// frame-rate readout by the debug overlay. Logging stays off until a Logw component has started
// (the scene data decides which scene carries one); from then on it stays on for the process.

#include "engine/object/component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

class Logw final : public engine::Component {
public:
    /// Appends a line break and `text` to the buffer while logging is enabled; nothing otherwise.
    static void Log(std::string_view text);
    static void Log(const char* text) { Log(std::string_view(text ? text : "")); }
    static void Log(const std::string& text) { Log(std::string_view(text)); }
    template <class T>
    requires std::is_arithmetic_v<T>
    static void Log(T value) {
        if constexpr (std::is_same_v<T, bool>)
            Log(std::string_view(value ? "True" : "False"));
        else
            Log(std::string_view(std::to_string(value)));
    }

    /// The whole buffer.
    static const std::string& Buffer();
    /// Empties the buffer (the overlay's "Clear Log" button).
    static void Clear();
    static bool IsEnabled();
    /// Switches logging on or off for the process (a started component switches it on).
    static void SetEnabled(bool enabled);

    /// Screen rectangles in pixels from the top-left corner: x, y, width, height.
    struct Rect {
        float x, y, width, height;
    };
    /// The log area: (0, 100, screen width, screen height).
    static Rect LogArea();
    static constexpr Rect kClearButton{0, 0, 200, 100};
    static constexpr Rect kFpsLabel{200, 0, 200, 100};
    static constexpr int kFontSize = 40;

    void Start() override;
    void Update() override;

    /// The frame rate last measured.
    float m_FPS = 0;
    /// Seconds of real time between two measurements.
    float m_UpdateShowDeltaTime = 0.01f;

private:
    int m_FrameUpdate = 0;
    double m_LastUpdateShowTime = 0;
};

} // namespace game
