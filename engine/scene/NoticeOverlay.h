// A notice drawn over the running scene: a dimmed backdrop and a panel with a title and lines of text.
// It claims every touch while shown and a tap closes it; the scene's ticks go on underneath.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/services/Language.h"

namespace engine {

class NoticeOverlay : public Node {
  public:
    /** Above everything a scene draws itself. */
    static constexpr int kZOrder = 100000;
    /** The name the shown notice carries among the scene's children. */
    static constexpr const char* kName = "NoticeOverlay";
    /** The system font of the texts (fallbacks cover Korean and Japanese). */
    static constexpr const char* kFont = "sans-serif";

    /** A new autoreleased notice of `title` over `lines` (UTF-8, one label each), laid out for the visible
        area, its hint in the current language; null on failure. */
    static NoticeOverlay* create(const std::string& title, const std::vector<std::string>& lines);
    bool init(const std::string& title, const std::vector<std::string>& lines);

    /** Shows a notice over `scene`, centred on the visible area, in place of one already shown there;
        null when there is no scene. */
    static NoticeOverlay* show(Node* scene, const std::string& title, const std::vector<std::string>& lines);
    /** The notice shown over `scene`, or null. */
    static NoticeOverlay* getShown(Node* scene);

    /** The hint at the panel's foot, in `language` (English for a language it has no words in). */
    static const char* getCloseHint(LanguageType language);

    /** Takes the notice off the scene (what a tap does) and calls the closed callback once. */
    void close();
    /** Called when the notice closes. */
    void setOnClosed(std::function<void()> onClosed) { _onClosed = std::move(onClosed); }

    const std::string& getTitle() const { return _title; }
    const std::vector<std::string>& getLines() const { return _lines; }
    /** Width and height of the panel (design units). */
    const Size& getPanelSize() const { return _panelSize; }

  private:
    std::string _title;
    std::vector<std::string> _lines;
    Size _panelSize;
    std::function<void()> _onClosed;
    RefPtr<EventListenerTouchOneByOne> _listener;
};

}  // namespace engine
