#include "engine/ui/rich_text_markup.h"

#include <array>
#include <cctype>
#include <charconv>

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

constexpr std::array<NamedColor, 20> NAMED = {{
    {"black", 0x000000},  {"white", 0xffffff},  {"red", 0xff0000},    {"green", 0x00ff00},   {"blue", 0x0000ff},
    {"yellow", 0xffff00}, {"cyan", 0x00ffff},   {"aqua", 0x00ffff},   {"magenta", 0xff00ff}, {"fuchsia", 0xff00ff},
    {"gray", 0x808080},   {"grey", 0x808080},   {"orange", 0xffa500}, {"purple", 0x800080},  {"pink", 0xffc0cb},
    {"gold", 0xffd700},   {"silver", 0xc0c0c0}, {"brown", 0xa52a2a},  {"lime", 0x32cd32},    {"teal", 0x008080},
}};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::optional<int> parse_int(std::string_view s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Tags with an open/close pair that change the style.
enum class TagKind {
    Bold,
    Italic,
    Underline,
    Strike,
    Color,
    FontSize,
    OutlineSize,
    OutlineColor,
    Center,
    Right,
    Left,
    Url,
    Indent,
    List,
    Unknown
};
constexpr std::size_t TAG_KINDS = static_cast<std::size_t>(TagKind::Unknown);

// The longest tag name we know ("outline_color"): a longer name is text without a look.
constexpr std::size_t MAX_TAG_NAME = 13;
// A link longer than this is no address anyone clicks; every run inside a link keeps a
// copy, so this also bounds what a hostile text can make the parser hold.
constexpr std::size_t MAX_URL_BYTES = 1024;
// "[img width=64 height=64]" and friends are short; anything longer is text.
constexpr std::size_t MAX_IMAGE_TAG = 256;
// Stands in for the address of "[url]text[/url]" until its closing tag gives the text.
constexpr std::string_view URL_FROM_TEXT = "\x01";

// The name compared without case; Unknown for names we do not know.
TagKind tag_kind(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, TagKind>, 14> TAGS = {{
        {"b", TagKind::Bold},
        {"i", TagKind::Italic},
        {"u", TagKind::Underline},
        {"s", TagKind::Strike},
        {"color", TagKind::Color},
        {"font_size", TagKind::FontSize},
        {"outline_size", TagKind::OutlineSize},
        {"outline_color", TagKind::OutlineColor},
        {"center", TagKind::Center},
        {"right", TagKind::Right},
        {"left", TagKind::Left},
        {"url", TagKind::Url},
        {"indent", TagKind::Indent},
        {"ul", TagKind::List},
    }};
    if (name.empty() || name.size() > MAX_TAG_NAME) return TagKind::Unknown;
    const std::string lowered = lower(name);
    for (const auto& [n, k] : TAGS)
        if (n == lowered) return k;
    return TagKind::Unknown;
}

struct Open {
    TagKind kind = TagKind::Unknown;
    RichStyle before;  // the style to return to when it closes
    bool url_from_text = false;
    std::size_t first_run = 0;
};

// One pass over the text: every character is looked at a bounded number of times, so a
// hostile text (thousands of "[" with no "]", or of closers that close nothing) costs
// no more than a friendly one of the same length.
class Parser {
public:
    explicit Parser(std::string_view s) : src_(s) {}

    std::vector<RichRun> run() {
        std::size_t i = 0;
        while (i < src_.size()) {
            const char c = src_[i];
            if (c == '[') {
                const auto close = next_close(i + 1);
                if (close != std::string_view::npos && tag(src_.substr(i + 1, close - i - 1))) {
                    i = pending_skip_ ? skip_to_ : close + 1;
                    pending_skip_ = false;
                    continue;
                }
                add_text("[");
                ++i;
                continue;
            }
            if (c == '\n') {
                RichRun r;
                r.kind = RichRunKind::Newline;
                r.style = style_;
                push_run(std::move(r));
                ++i;
                continue;
            }
            const auto next = src_.find_first_of("[\n", i);
            const auto end = next == std::string_view::npos ? src_.size() : next;
            add_text(src_.substr(i, end - i));
            i = end;
        }
        // A link left open runs to the end, as every other open tag does.
        while (!stack_.empty()) {
            if (stack_.back().url_from_text) resolve_url(stack_.back());
            stack_.pop_back();
        }
        return std::move(runs_);
    }

private:
    // The first ']' at or after `from`. Callers ask with `from` only growing, so the answer
    // is kept until it lies behind them: the text is searched once in all.
    std::size_t next_close(std::size_t from) {
        if (!close_known_ || (close_at_ != std::string_view::npos && close_at_ < from)) {
            close_at_ = src_.find(']', from);
            close_known_ = true;
        }
        return close_at_;
    }
    // The same for "[/img]".
    std::size_t next_image_end(std::size_t from) {
        if (!image_end_known_ || (image_end_at_ != std::string_view::npos && image_end_at_ < from)) {
            image_end_at_ = src_.find("[/img]", from);
            image_end_known_ = true;
        }
        return image_end_at_;
    }

    void push_run(RichRun r) {
        run_text_at_.push_back(text_.size());
        text_ += r.text;
        if (r.style.url == URL_FROM_TEXT) waiting_for_url_.push_back(runs_.size());
        runs_.push_back(std::move(r));
    }

    void add_text(std::string_view t) {
        if (t.empty()) return;
        if (!runs_.empty() && runs_.back().kind == RichRunKind::Text && runs_.back().style == style_) {
            runs_.back().text += t;
            text_ += t;
            return;
        }
        RichRun r;
        r.text = std::string(t);
        r.style = style_;
        push_run(std::move(r));
    }

    // Handles the inside of one bracket pair; false when it is not a tag we know
    // (the brackets then show as text).
    bool tag(std::string_view body) {
        if (body.empty()) return false;
        // The escapes for a literal bracket: "[lb]" and "[rb]".
        if (body == "lb" || body == "rb") {
            add_text(body == "lb" ? "[" : "]");
            return true;
        }
        if (body.front() == '/') return close_tag(tag_kind(body.substr(1)));
        // "name=value" or "name key=value ..." or "name". Names are short, so the search
        // for the name's end stops soon after the longest one.
        std::size_t name_end = std::string_view::npos;
        for (std::size_t k = 0; k < body.size() && k <= MAX_TAG_NAME; ++k) {
            if (body[k] == '=' || body[k] == ' ') {
                name_end = k;
                break;
            }
        }
        if (name_end == std::string_view::npos && body.size() > MAX_TAG_NAME) return false;
        const std::string_view name = body.substr(0, name_end);
        std::string_view value;
        if (name_end != std::string_view::npos && body[name_end] == '=') value = body.substr(name_end + 1);
        if (name.size() == 3 && lower(name) == "img") return image(body, value);
        const TagKind kind = tag_kind(name);
        if (kind == TagKind::Unknown) return false;

        RichStyle next = style_;
        bool url_from_text = false;
        switch (kind) {
            case TagKind::Bold:
                next.bold = true;
                break;
            case TagKind::Italic:
                next.italic = true;
                break;
            case TagKind::Underline:
                next.underline = true;
                break;
            case TagKind::Strike:
                next.strike = true;
                break;
            case TagKind::Color: {
                auto c = parse_color(value);
                if (!c) return false;
                next.color = c;
                break;
            }
            case TagKind::OutlineColor: {
                auto c = parse_color(value);
                if (!c) return false;
                next.outline_color = c;
                break;
            }
            case TagKind::FontSize: {
                auto v = parse_int(value);
                if (!v || *v <= 0 || *v > 1024) return false;
                next.font_size = v;
                break;
            }
            case TagKind::OutlineSize: {
                auto v = parse_int(value);
                if (!v || *v < 0 || *v > 256) return false;
                next.outline_size = v;
                break;
            }
            case TagKind::Center:
                next.align = RichAlign::Center;
                break;
            case TagKind::Right:
                next.align = RichAlign::Right;
                break;
            case TagKind::Left:
                next.align = RichAlign::Left;
                break;
            case TagKind::Url:
                if (value.size() > MAX_URL_BYTES) return false;
                if (value.empty())
                    url_from_text = true;
                else
                    next.url = std::string(value);
                break;
            case TagKind::Indent:
                next.indent += 1;
                break;
            case TagKind::List:
                next.indent += 1;
                next.list_item = true;
                break;
            case TagKind::Unknown:
                return false;
        }
        stack_.push_back({kind, style_, url_from_text, runs_.size()});
        ++open_count_[static_cast<std::size_t>(kind)];
        style_ = next;
        if (url_from_text) style_.url = std::string(URL_FROM_TEXT);  // until the text is known
        return true;
    }

    bool close_tag(TagKind kind) {
        // Only a tag that is open can close; anything else is text. Closing an outer
        // tag also closes the ones opened inside it.
        if (kind == TagKind::Unknown || open_count_[static_cast<std::size_t>(kind)] == 0) return false;
        for (;;) {
            Open o = std::move(stack_.back());
            stack_.pop_back();
            --open_count_[static_cast<std::size_t>(o.kind)];
            if (o.url_from_text) resolve_url(o);
            if (o.kind == kind) {
                style_ = std::move(o.before);
                return true;
            }
        }
    }

    // Gives the runs of "[url]text[/url]" their text as the address (none when too long).
    void resolve_url(const Open& o) {
        std::string url;
        if (o.first_run < runs_.size()) {
            const std::size_t from = run_text_at_[o.first_run];
            if (text_.size() - from <= MAX_URL_BYTES) url = text_.substr(from);
        }
        while (!waiting_for_url_.empty() && waiting_for_url_.back() >= o.first_run) {
            runs_[waiting_for_url_.back()].style.url = url;
            waiting_for_url_.pop_back();
        }
    }

    bool image(std::string_view body, std::string_view value) {
        // [img]path[/img], [img=WxH]path[/img], [img width=W height=H]path[/img]
        if (body.size() > MAX_IMAGE_TAG) return false;
        const std::size_t path_start = static_cast<std::size_t>(body.data() - src_.data()) + body.size() + 1;
        const auto end = next_image_end(path_start - 1);
        if (end == std::string_view::npos) return false;
        RichRun r;
        r.kind = RichRunKind::Image;
        r.style = style_;
        r.text = std::string(src_.substr(path_start, end - path_start));
        if (!value.empty()) {
            const auto x = value.find('x');
            if (x != std::string_view::npos) {
                auto w = parse_int(value.substr(0, x)), h = parse_int(value.substr(x + 1));
                if (w && h) r.image_size = {static_cast<double>(*w), static_cast<double>(*h)};
            } else if (auto w = parse_int(value)) {
                r.image_size = {static_cast<double>(*w), 0.0};
            }
        }
        auto attr = [&](std::string_view key) -> std::optional<int> {
            const auto p = body.find(key);
            if (p == std::string_view::npos) return std::nullopt;
            auto rest = body.substr(p + key.size());
            return parse_int(rest.substr(0, rest.find(' ')));
        };
        if (auto w = attr("width=")) r.image_size.x = *w;
        if (auto h = attr("height=")) r.image_size.y = *h;
        if (r.text.empty()) return false;
        push_run(std::move(r));
        skip_to_ = end + 6;
        // The caller then jumps over the path and the closing tag too.
        pending_skip_ = true;
        return true;
    }

    std::string_view src_;
    std::size_t close_at_ = 0;
    bool close_known_ = false;
    std::size_t image_end_at_ = 0;
    bool image_end_known_ = false;
    std::size_t skip_to_ = 0;
    bool pending_skip_ = false;
    std::vector<RichRun> runs_;
    std::string text_;                          // every run's text, one after the other
    std::vector<std::size_t> run_text_at_;      // where each run's text starts in text_
    std::vector<std::size_t> waiting_for_url_;  // runs still waiting for their link's text
    std::vector<Open> stack_;
    std::array<int, TAG_KINDS> open_count_{};
    RichStyle style_;
};

}  // namespace

std::optional<Color> parse_color(std::string_view text) {
    if (text.size() > 16) return std::nullopt;  // longer than any name or "#rrggbbaa"
    const std::string t = lower(text);
    for (const auto& n : NAMED)
        if (n.name == t) return Color::hex(n.rgb);
    std::string_view h = t;
    if (!h.empty() && h.front() == '#') h.remove_prefix(1);
    for (char c : h)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    std::uint32_t v = 0;
    if (!h.empty()) std::from_chars(h.data(), h.data() + h.size(), v, 16);
    switch (h.size()) {
        case 3: {
            const std::uint32_t r = (v >> 8) & 0xf, g = (v >> 4) & 0xf, b = v & 0xf;
            return Color::hex((r * 17) << 16 | (g * 17) << 8 | (b * 17));
        }
        case 6:
            return Color::hex(v);
        case 8:
            return Color::hex(v, true);
        default:
            return std::nullopt;
    }
}

std::vector<RichRun> parse_rich_text(std::string_view markup) { return Parser(markup).run(); }

std::string rich_plain_text(const std::vector<RichRun>& runs) {
    std::string out;
    for (const auto& r : runs) {
        if (r.kind == RichRunKind::Text)
            out += r.text;
        else if (r.kind == RichRunKind::Newline)
            out += '\n';
    }
    return out;
}

std::string escape_rich_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '[')
            out += "[lb]";
        else
            out += c;
    }
    return out;
}

}  // namespace engine
