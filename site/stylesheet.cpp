// SPDX-License-Identifier: GPL-3.0-or-later
#include "site/pages.h"

namespace site {

// The game's look: a winter sky over snow, the dark rounded panel of the menu with
// its light frame, white bold type, and the logo's four stone colours.
const char* const Stylesheet = R"(html { background: #f4f8fc; }
body {
  margin: 0; min-height: 100vh; color: #fff;
  font: bold 16px/1.5 "DejaVu Sans", Verdana, sans-serif;
  background: linear-gradient(#4f93d8 0, #9cc9ef 55%, #e3f0fa 75%, #f4f8fc 100%) fixed;
}
header { text-align: center; padding: 18px 0 6px; }
.logo { font-size: 64px; text-decoration: none; letter-spacing: 1px;
  text-shadow: 3px 3px 0 #1d2b4d, -1px -1px 0 #1d2b4d, 1px -1px 0 #1d2b4d, -1px 1px 0 #1d2b4d; }
.red { color: #e53935; } .yellow { color: #fbc02d; } .green { color: #43a047; } .blue { color: #1e88e5; }
.subtitle { margin: 0; color: #1d2b4d; font-size: 18px; }
main {
  max-width: 640px; margin: 12px auto 24px; padding: 20px 28px;
  background: linear-gradient(#1b2746, #26355c); border: 3px solid #c9d6ea; border-radius: 18px;
  box-shadow: 0 0 0 2px #4a5f86, 0 8px 24px rgba(29, 43, 77, .35);
}
h1 { margin: 0 0 12px; font-size: 24px; text-align: center; }
p { margin: 8px 0; }
table { width: 100%; border-collapse: collapse; }
th { color: #fbc02d; text-align: left; border-bottom: 2px solid #4a5f86; padding: 4px 8px; }
td { padding: 3px 8px; white-space: pre; }
tr:nth-child(even) td { background: rgba(255, 255, 255, .06); }
.number { text-align: right; }
.total { text-align: center; font-size: 13px; color: #c9d6ea; }
form { display: grid; grid-template-columns: max-content 1fr; gap: 10px 14px; align-items: center; }
label { color: #fbc02d; }
input { font: inherit; color: #1d2b4d; background: #f4f8fc; border: 2px solid #c9d6ea; border-radius: 8px;
  padding: 4px 10px; }
.hint { grid-column: 1 / -1; font-size: 13px; font-weight: normal; color: #c9d6ea; }
button { grid-column: 1 / -1; justify-self: center; font: inherit; font-size: 18px; color: #1d2b4d;
  padding: 4px 36px; border: 2px solid #fff; border-radius: 20px;
  background: linear-gradient(#ffe082, #fbc02d 60%, #f57f17); cursor: pointer; }
.answer { font-size: 18px; text-align: center; }
.good h1 { color: #7bd17f; } .bad h1 { color: #ff8a80; }
nav { text-align: center; padding-bottom: 24px; }
nav a, main a { color: #fff; background: #26355c; border: 2px solid #c9d6ea; border-radius: 16px;
  padding: 3px 18px; margin: 0 6px; text-decoration: none; display: inline-block; }
)";

}  // namespace site
