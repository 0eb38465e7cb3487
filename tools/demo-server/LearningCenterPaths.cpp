/*
 * Serves the learning center: a JSON index of banners and products, the product pages built from
 * kPages, the bridge script those pages load, PNG pictures drawn on request, and a fixed book-mall
 * page. The index's picture and page addresses point back at this server. Its names must match the
 * keys that kPages and drawLearningPicture's colour map know, or the app's links end on the 404
 * page or on notFound. The pages handler captures the server by reference, so the server must
 * outlive it.
 */
#include "tools/demo-server/LearningCenterPaths.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "fnd/Url.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "tools/demo-server/DemoServer.h"
#include "tools/demo-server/VideoPaths.h"

namespace {

// Both routes end in a slash. The resource handlers assume request.path begins with one of them
// and strip exactly that prefix, so "/learning/pages/plan.html" leaves "plan.html".
constexpr const char* kPagesRoute = "/learning/pages/";
constexpr const char* kPicturesRoute = "/learning/pictures/";
constexpr const char* kHtmlType = "text/html; charset=utf-8";
// Where "在浏览器中打开" leads: a page of ours outside the app.
constexpr const char* kOutsideAddress = "https://www.quillor.example/parents";
// The video of the lecture's page: an address the app must refuse to play.
constexpr const char* kRefusedVideoAddress = "file:///tmp/lesson.mp4";

// One built-in page: name is the file stem served as NAME.html, title fills both the HTML title
// and the heading, and introduction fills the first paragraph.
struct LearningPage {
  const char* name;
  const char* title;
  const char* introduction;
};

// Searched one entry at a time by the pages handler. The "lecture" entry is the one whose page
// gets the refused video address.
const LearningPage kPages[] = {
    {"plan", "口算能力提升计划", "每天十分钟，三十天练熟百以内加减法，错题自动整理，家长随时看到进步。"},
    {"member", "家长会员服务", "会员可看全部家长课堂、下载练习卷，并享每周一次老师答疑。"},
    {"lecture", "家长课堂：怎样陪孩子练口算", "由一线数学老师讲解陪练方法：少催促、多鼓励、把练习变成游戏。"},
    {"challenge", "暑期口算挑战赛", "七月一日至八月三十一日，每天一关，闯过三十关可得电子奖状。"},
    {"reading", "亲子共读书单", "按年级挑选的二十本好书，附每本书的共读问题。"},
};

// A picture of a product or banner: shapes on a colour, no text, so drawing needs no fonts
// on the server's threads.
std::string drawLearningPicture(const std::string& name) {
  // The map is built on every call. A name without an entry returns an empty string, which the
  // pictures route turns into notFound.
  const std::map<std::string, gfx::Color> colors = {
      {"plan", gfx::Color::rgb(39, 184, 244)},      {"member", gfx::Color::rgb(255, 153, 102)},
      {"lecture", gfx::Color::rgb(120, 200, 120)},  {"challenge", gfx::Color::rgb(116, 184, 44)},
      {"reading", gfx::Color::rgb(186, 140, 230)},  {"banner-lecture", gfx::Color::rgb(240, 110, 140)},
  };
  auto color = colors.find(name);
  if (color == colors.end()) return {};
  // Banners are 375x100 and product pictures 110x150. For "plan", the 50-point white circle's box
  // sits at (30, 50, 50, 50), centred on (55, 75).
  bool banner = name == "challenge" || name == "reading" || name == "banner-lecture";
  gfx::Size size = banner ? gfx::Size{375, 100} : gfx::Size{110, 150};
  gfx::Context context(size, 2);
  context.setFillColor(color->second);
  context.fillRect({0, 0, size.width, size.height});
  context.setFillColor(gfx::Color::white(1, 0.85));
  // For a banner, side 60 puts the circle's box at (157.5, 20, 60, 60) and the inner square at
  // (175.5, 38, 24, 24) on the 375x100 card.
  double side = banner ? 60 : 50;
  context.fillEllipse({size.width / 2 - side / 2, size.height / 2 - side / 2, side, side});
  context.setFillColor(color->second);
  context.fillRect({size.width / 2 - side / 5, size.height / 2 - side / 5, side / 2.5, side / 2.5});
  // The context is moved from to take its image, so it must not be drawn on after this line.
  return std::move(context).takeImage()->encodePNG();
}

// The pages call the app as the service's pages do: a request of "hybird://method/...".
constexpr const char* kBridgeScript = R"JS(
function callApp(method, params) {
  var query = [];
  for (var key in params) query.push(key + '=' + encodeURIComponent(params[key]));
  location.href = 'hybird://method/' + method + (query.length ? '?' + query.join('&') : '');
}
function batchOf(calls) {
  var items = calls.map(function (call) { return "'" + encodeURIComponent(call) + "'"; });
  return 'hybird://method/cmdQueue?cmdQueue=' + encodeURIComponent('[' + items.join(',') + ']');
}
)JS";

// "播放视频" asks the app to play `videoUrl`, escaped as the pages' encodeURIComponent does.
std::string playVideoLink(const std::string& videoUrl) {
  // encodeURIComponent leaves letters, digits and - _ . ~ ! * ' ( ) as they are. The unreserved
  // set plus "!*'()" reproduces that, so the colon and slashes of a video address come out as %3A
  // and %2F.
  auto kept = fnd::CharacterSet::unreserved().adding("!*'()");
  return "hybird://method/playVideo?videoUrl=" + fnd::percentEscape(videoUrl, kept);
}

// Builds the page by joining raw-string pieces around the title, introduction, video link and
// outside address. The "two" link starts as "#", and the inline script replaces its href with one
// batchOf cmdQueue request holding two openBrowser calls. The button calls callApp with the
// outside address plus "/app".
std::string productPage(const LearningPage& page, const std::string& videoUrl) {
  const std::string outside = kOutsideAddress;
  const std::string title = page.title;
  return R"HTML(<!DOCTYPE html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>)HTML" +
         title + R"HTML(</title><style>
body { margin: 0; padding: 16px; font-family: sans-serif; color: #333; background: #fff; }
h1 { font-size: 22px; margin: 8px 0 16px; }
h2 { font-size: 17px; margin: 20px 0 8px; color: #27b8f4; }
p { font-size: 15px; line-height: 1.6; }
a, button { display: block; margin: 14px 0; font-size: 16px; }
.tall { height: 700px; background: linear-gradient(#f5fbff, #e3f4fd); border-radius: 8px; }
</style><script src="/learning/pages/bridge.js"></script></head><body>
<h1>)HTML" + title + R"HTML(</h1>
<h2>课程介绍</h2>
<p>)HTML" + page.introduction + R"HTML(</p>
<a id="outside" href="hybird://method/openBrowser?url=https%3A%2F%2Fwww.quillor.example%2Fparents">在浏览器中打开</a>
<a id="two" href="#">打开两个网页</a>
<a id="video" href=")HTML" + playVideoLink(videoUrl) + R"HTML(">播放视频</a>
<button id="call" onclick="callApp('openBrowser', {url: ')HTML" + outside + R"HTML(/app'})">调用应用</button>
<div class="tall"></div>
<p>更多内容敬请期待</p>
<script>
document.getElementById('two').href = batchOf([
  'hybird://method/openBrowser?url=' + encodeURIComponent(')HTML" + outside + R"HTML(/one'),
  'hybird://method/openBrowser?url=' + encodeURIComponent(')HTML" + outside + R"HTML(/two')]);
</script>
</body></html>)HTML";
}

// Served for "/page/ToMall.aspx" whatever the request carries.
const std::string kMallPage = R"(<!DOCTYPE html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>家长书城</title>
<style>body { margin: 0; padding: 16px; font-family: sans-serif; color: #333; }
h1 { font-size: 22px; } li { font-size: 15px; margin: 10px 0; }</style></head><body>
<h1>家长书城精选</h1>
<ul><li>《陪孩子学数学》</li><li>《口算天天练·三年级》</li><li>《亲子共读一百天》</li></ul>
</body></html>)";

}  // namespace

void addLearningCenterPaths(DemoServer& server) {
  // Absolute addresses are built from baseURL at request time, so they follow whatever port the
  // server bound.
  server.handle("/parent/learning-center/index", [&server](const DemoRequest&) {
    const std::string base = server.baseURL();
    auto pageURL = [&](const char* name) { return base + kPagesRoute + name + ".html"; };
    auto pictureURL = [&](const char* name) { return base + kPicturesRoute + name + ".png"; };
    nlohmann::json banners = nlohmann::json::array({
        {{"pic", pictureURL("challenge")}, {"title", "暑期口算挑战赛"}, {"url", pageURL("challenge")}},
        {{"pic", pictureURL("banner-lecture")}, {"title", "家长课堂：怎样陪孩子练口算"}, {"url", pageURL("lecture")}},
        {{"pic", pictureURL("reading")}, {"title", "亲子共读书单"}, {"url", pageURL("reading")}},
    });
    nlohmann::json products = nlohmann::json::array({
        {{"type", "morvelPlan"}, {"title", "口算能力提升计划"}, {"pic", pictureURL("plan")},
         {"desc", "三十天练熟百以内加减法"}, {"isBuyDesc", "限时特惠"}, {"purchaseNumberDesc", "已有12,034位家长购买"},
         {"url", pageURL("plan")}, {"isBuy", false}},
        {{"type", "memberService"}, {"title", "家长会员服务"}, {"pic", pictureURL("member")},
         {"desc", "全部课堂与练习卷"}, {"isBuyDesc", "已购买"}, {"purchaseNumberDesc", "已有3,518位家长购买"},
         {"url", pageURL("member")}, {"isBuy", true}},
        {{"type", "lecture"}, {"title", "家长课堂"}, {"pic", pictureURL("lecture")},
         {"desc", "怎样陪孩子练口算"}, {"isBuyDesc", "免费"}, {"purchaseNumberDesc", "已有8,760位家长学习"},
         {"url", pageURL("lecture")}, {"isBuy", false}},
    });
    return DemoReply::ok(nlohmann::json{{"banner", banners}, {"productList", products}});
  });
  // The order of checks matters. bridge.js and broken.html are answered before the data override,
  // so data cannot replace them. Data pages come before the built-in table, so a data entry named
  // "plan" shadows the built-in plan page.
  server.handleResource(kPagesRoute, [&server](const DemoResourceRequest& request) {
    const std::string name = request.path.substr(std::string(kPagesRoute).size());
    // The product pages load this from their head. callApp turns a method and a parameter object
    // into one bridge request by navigating to it. batchOf packs several already-built bridge
    // URLs, each encoded and quoted, into a single cmdQueue request.
    if (name == "bridge.js") return DemoResource::bytes("application/javascript; charset=utf-8", kBridgeScript);
    // A page whose server fails, for the app's failure paths.
    if (name == "broken.html") return DemoResource{500, kHtmlType, "<h1>服务器出错了</h1>"};
    // A page of the data folder's "learning-pages" (name to HTML) replaces the built-in
    // one, so a run can meet a page of its own choosing (a hostile one, say).
    if (server.data().contains("learning-pages") && name.ends_with(".html")) {
      const auto& pages = server.data().at("learning-pages");
      // Dropping the five characters of ".html" gives the key, so "plan.html" looks up "plan". A
      // missing or non-string entry falls through to the built-in pages.
      auto own = pages.find(name.substr(0, name.size() - 5));
      if (own != pages.end() && own->is_string()) return DemoResource::bytes(kHtmlType, own->get<std::string>());
    }
    for (const auto& page : kPages) {
      if (name != std::string(page.name) + ".html") continue;
      // Every page except the lecture plays this server's own lesson.mp4 through the video route.
      // The lecture gets kRefusedVideoAddress instead.
      std::string video = name == "lecture.html"
                              ? std::string(kRefusedVideoAddress)
                              : server.baseURL() + kDemoVideoPath + kDemoVideoFile;
      return DemoResource::bytes(kHtmlType, productPage(page, video));
    }
    // Any other name, an empty one included, gets this 404 page.
    return DemoResource{404, kHtmlType, "<h1>页面不存在</h1>"};
  });
  server.handleResource(kPicturesRoute, [](const DemoResourceRequest& request) {
    std::string name = request.path.substr(std::string(kPicturesRoute).size());
    // The length test rejects a bare ".png". A name that drawLearningPicture does not know also
    // returns empty and ends in notFound.
    if (name.size() > 4 && name.ends_with(".png")) {
      std::string png = drawLearningPicture(name.substr(0, name.size() - 4));
      if (!png.empty()) return DemoResource::bytes("image/png", std::move(png));
    }
    return DemoResource::notFound();
  });
  server.handleResource("/page/ToMall.aspx",
                        [](const DemoResourceRequest&) { return DemoResource::bytes(kHtmlType, kMallPage); });
}
