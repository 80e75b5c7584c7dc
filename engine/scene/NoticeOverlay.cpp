/*
 * Lays out a panel with a title, lines and a closing hint around its own origin, and puts it over
 * a scene as a named child. That name is how a shown notice is found again: show looks for an
 * earlier one by it and closes that first. A touch listener claims each touch, and the end of a
 * touch leads to close, which takes the node off the scene and runs the closed callback.
 */
#include "engine/scene/NoticeOverlay.h"

#include <algorithm>

#include "engine/render/RenderContext.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"

namespace engine {

namespace {
constexpr float kMargin = 12;  // between the panel and the sides of the visible area
constexpr float kPadding = 14;
constexpr float kTitleSize = 20;
constexpr float kLineSize = 13;
constexpr float kLineHeight = 20;
constexpr float kHintSize = 11;
// Counted twice in the panel height: between title and first line, and between last line and hint.
constexpr float kGap = 10;
constexpr Color4F kBackdrop{0, 0, 0, 0.55f};
constexpr Color4F kPanelFill{0.11f, 0.16f, 0.25f, 0.94f};
constexpr Color4F kPanelBorder{0.55f, 0.78f, 0.95f, 1.0f};
constexpr Color4B kLineColor{225, 230, 240, 255};
constexpr Color4B kHintColor{150, 160, 180, 255};

/** A centred label at `y`, shrunk to `maxWidth` when its text is wider. */
Label* addLine(Node* parent, const std::string& text, float size, const Color4B& color, float y,
               float maxWidth, bool bold) {
    Label* label = Label::createWithSystemFont(text, NoticeOverlay::kFont, size, Size::ZERO,
                                               TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->setTextColor(color);
    if (bold) label->enableBold();
    const float width = label->getContentSize().width;
    // Only shrinks: a text 400 wide in a space of 300 is scaled to 0.75, and a narrower one keeps
    // its size.
    if (width > maxWidth) label->setScale(maxWidth / width);
    label->setPosition(0, y);
    parent->addChild(label, 1);
    return label;
}
}  // namespace

NoticeOverlay* NoticeOverlay::create(const std::string& title, const std::vector<std::string>& lines) {
    return createAutoreleased<NoticeOverlay>(title, lines);
}

bool NoticeOverlay::init(const std::string& title, const std::vector<std::string>& lines) {
    if (!Node::init()) return false;
    _title = title;
    _lines = lines;
    setName(kName);
    const Size visible = RenderContext::getInstance().getVisibleSize();
    const float W = visible.width, H = visible.height;

    const float lineCount = static_cast<float>(lines.size());
    // The height grows with the text up to the visible height less both margins: five lines need
    // 28 + 20 + 10 + 100 + 10 + 11 = 179.
    _panelSize =
        Size(W - 2 * kMargin, std::min(H - 2 * kMargin, 2 * kPadding + kTitleSize + kGap +
                                                            lineCount * kLineHeight + kGap + kHintSize));
    DrawNode* shapes = DrawNode::create(2.0f);
    shapes->drawSolidRect(Vec2(-W / 2, -H / 2), Vec2(W / 2, H / 2), kBackdrop);
    const float pw = _panelSize.width / 2, ph = _panelSize.height / 2;
    const Vec2 panel[4] = {{-pw, -ph}, {pw, -ph}, {pw, ph}, {-pw, ph}};
    shapes->drawPolygon(panel, 4, kPanelFill, 2.0f, kPanelBorder);
    addChild(shapes, 0);

    const float innerWidth = _panelSize.width - 2 * kPadding;
    float y = ph - kPadding - kTitleSize / 2;
    addLine(this, title, kTitleSize, Color4B::WHITE, y, innerWidth, true);
    y -= kTitleSize / 2 + kGap + kLineHeight / 2;
    for (const std::string& line : lines) {
        addLine(this, line, kLineSize, kLineColor, y, innerWidth, false);
        y -= kLineHeight;
    }
    addLine(this, getCloseHint(getCurrentLanguage()), kHintSize, kHintColor, -ph + kPadding + kHintSize / 2,
            innerWidth, false);

    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [](Touch*, Event*) { return true; };
    // Closing waits for the end of the touch; a cancelled touch leaves the notice up.
    _listener->onTouchEnded = [this](Touch*, Event*) { close(); };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(_listener.get(), this);
    return true;
}

NoticeOverlay* NoticeOverlay::show(Node* scene, const std::string& title,
                                   const std::vector<std::string>& lines) {
    if (scene == nullptr) return nullptr;
    // The earlier notice's closed callback runs here, before the new notice is created.
    if (NoticeOverlay* shown = getShown(scene)) shown->close();
    NoticeOverlay* notice = create(title, lines);
    if (notice == nullptr) return nullptr;
    const Size visible = RenderContext::getInstance().getVisibleSize();
    const Vec2 origin = RenderContext::getInstance().getVisibleOrigin();
    notice->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    scene->addChild(notice, kZOrder);
    return notice;
}

const char* NoticeOverlay::getCloseHint(LanguageType language) {
    static constexpr TextInLanguages kCloseHint{"Tap to close", "터치하면 닫힙니다", "タッチで閉じます"};
    return kCloseHint.in(language);
}

NoticeOverlay* NoticeOverlay::getShown(Node* scene) {
    return scene ? dynamic_cast<NoticeOverlay*>(scene->getChildByName(kName)) : nullptr;
}

void NoticeOverlay::close() {
    // A notice that is not on a scene has nothing to close, so a second call does not run the
    // callback again.
    if (getParent() == nullptr) return;
    // The listener's own handler may be what closes the notice: keep it alive until it returns.
    RefPtr<NoticeOverlay> keepAlive(this);
    EventDispatcher::getInstance().removeEventListener(_listener.get());
    removeFromParent();
    std::function<void()> onClosed;
    // Moved out before the call, so it runs once and may itself show another notice or set a new
    // callback.
    onClosed.swap(_onClosed);
    if (onClosed) onClosed();
}

}  // namespace engine
