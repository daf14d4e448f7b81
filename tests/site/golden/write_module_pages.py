#!/usr/bin/env python3
# Writes the expected module-area, music-area and footer pages, line by line as
# the page layouts give them, with the test member's values: service domain
# ".velmora.localhost:8710", host prefix "www1001", member key "k1001",
# sub-domain "shop1", empty upload value. CR between lines, none at the end,
# GB18030 bytes. Run from this folder.
import urllib.parse

CR = "\r"
SD = ".velmora.localhost:8710"
DOMAIN = "velmora.localhost:8710"
WIDGETS = "frm1001" + SD
TITLE = '<meta http-equiv="Content-Type" content="text/html; charset=gb2312" />' + CR + "<title>Velmora[" + DOMAIN + "]</title>"
HEAD = ["<html>", "<head>", TITLE, '<style type="text/css">', "<!--", "body {",
        "    margin-left: 0px;", "    margin-top: 0px;", "    margin-right: 0px;", "    margin-bottom: 0px;", "}"]


def write(name, lines):
    with open(name, "wb") as f:
        f.write(CR.join(lines).encode("gb18030"))


def query_value(value):
    # A query value as the pages write it: its GB18030 bytes percent-encoded.
    return urllib.parse.quote(value.encode("gb18030"), safe="")


def frame(page, album, w, h):
    return ('<iframe src="http://' + WIDGETS + page + "?k1=k1001&k2=" + query_value(album) + "&k3=www1001&k4=0"
            + '" width="%d" height="%d" frameborder="0"  scrolling="No"></iframe>' % (w, h))


def rule(n, w, h):
    return CR.join(["#Layer%d {" % n, "    position:absolute;", "    width:%dpx;" % w, "    height:%dpx;" % h,
                    "    z-index:%d;" % n, "}"])


def module_page(w, h, r1, r2, cell_attrs, block):
    return HEAD + [r1, r2, "-->", "</style></head>", "<body>",
                   '<table width="%d" border="0" cellspacing="0" cellpadding="0">' % w, "  <tr>",
                   '    <td height="%d"' % h + cell_attrs + ">", "      " + block, "    </td>", "  </tr>",
                   "</table>", "</body>", "</html>"]


def fg_table(w, h, align, element):
    return ('<table width="%d" border="0" cellspacing="0" cellpadding="0">' % w + CR + "  <tr>" + CR
            + '    <td width="%d" height="%d"' % (w, h) + align + ">" + element + "</td>" + CR + "  </tr>" + CR
            + "</table>")


# Area 2 with nothing in it: six blanks and the frame.
write("module-2-empty.html",
      module_page(300, 40, "", "", "", frame("/photo6list001.aspx", "dadivir网店官网六图滚动", 300, 40)))

# Area 15: background, a picture (AreaCode "1001": top, centre), no text; the
# frame wrapped in its own table.
pic15 = '<img src="http://img.example/p15.jpg" width="600" height="100" />'
block15 = '<div id="Layer15">' + fg_table(690, 120, ' align="center" valign="top"', pic15) + "</div>"
wrapped = ('<table width="690" border="0" cellspacing="0" cellpadding="0">' + CR + "  <tr>" + CR
           + '    <td width="690" height="120" align="center" valign="middle">'
           + frame("/photo10list001.aspx", "dadivir网店官网十图滚动", 600, 100) + "</td>" + CR + "  </tr>" + CR
           + "</table>")
write("module-15-wrapped.html",
      module_page(690, 120, rule(15, 690, 120), "", ' background="http://img.example/bg15.jpg"', block15 + wrapped))

# Area 23 of category "女装": text above a picture, AreaCode "1122".
pic23 = '<img src="http://img.example/p23.jpg" width="100" height="200" />'
align23 = ' align="right" valign="bottom"'
inner23 = '<div id="Layer23"><p>新品上市</p></div>' + CR + fg_table(100, 440, align23, pic23)
block23 = '<div id="Layer23">' + inner23 + "</div>"
write("module-23-text-above.html",
      module_page(100, 440, rule(23, 100, 440), rule(123, 100, 440), align23,
                  block23 + frame("/photoslide002.aspx", "dadivir女装三图滚动_上", 100, 440)))

# Area 4 (music off): a picture with a stored text below it, AreaCode "1122".
pic4 = '<img src="http://img.example/p4.jpg" width="280" height="210" />'
content4 = ('<div id="Layer4"><table width="280" border="0" cellspacing="0" cellpadding="0">' + CR + "  <tr>" + CR
            + '    <td width="280" height="210" align="right" valign="bottom">' + pic4 + "</td>" + CR + "  </tr>"
            + CR + "</table></div>" + CR + "<p>歌词</p>")
write("music-4-text-below.html",
      HEAD + [rule(4, 280, 210), "-->", "</style></head>", "<body>",
              '<table width="280" border="0" cellspacing="0" cellpadding="0">', "  <tr>",
              '    <td height="210">', "      " + content4, "    </td>", "  </tr>", "</table>", "</body>", "</html>"])

# Area 4 with the lyrics-and-player block. The block's frame, with or without
# the player row, and its scrolling lyrics box.
def lyrics_block(box, lyrics_cell, player_cell):
    lines = ['<table width="280" border="0" cellspacing="0" cellpadding="0">', "   <tr>",
             '     <td width="20" height="%d"></td>' % box, '     <td width="240">' + lyrics_cell + "</td>",
             '     <td width="20"></td>', "   </tr>"]
    if player_cell is not None:
        lines += ["   <tr>", "     " + player_cell, "     </tr>"]
    return CR.join(lines + ["</table>"])


def marquee(box, delay, inner):
    return ('<marquee align="left" behavior="scroll" direction="up" height="%d" width="240" scrollamount="15" '
            'scrolldelay="%s" onMouseOut="this.start()" onMouseOver="this.stop()">' % (box, delay) + inner + "</marquee>")


def music_page(cell, content, layer_rule=""):
    return HEAD + [layer_rule, "-->", "</style></head>", "<body>",
                   '<table width="280" border="0" cellspacing="0" cellpadding="0">', "  <tr>",
                   '    <td height="210"' + cell + ">", "      " + content, "    </td>", "  </tr>", "</table>",
                   "</body>", "</html>"]


# Lyrics style "-1,80,2,FFFF00,,1,5000,0,,,,,,,", music on, player shown,
# autostart "1", a background and no foreground: the block alone.
lyrics = '<font style="FONT-FAMILY: 宋体; COLOR: #FFFF00; FONT-SIZE: 15px"><em>第一行<br>第二行</em></font>'
player = ('<td height="42" colspan="3" style="FILTER: alpha (opacity=80,style=2)"><embed src="http://m.example/a.mp3" '
          'width=280 height=42 type=audio/mpeg loop="-1" autostart="true" volume="0"></td>')
write("music-4-lyrics-player.html",
      music_page(' background="http://img.example/bg4.jpg"', lyrics_block(168, marquee(168, "5000", lyrics), player)))

# Music switched off (342 "1"), player hidden (343 "0"), lyrics shown: the
# 210-pixel box holds the area's own text layer instead of the lyrics.
write("music-4-lyrics-fallback.html", music_page("", lyrics_block(210, "<p>stored</p>", None)))

# A picture with the block over it (every lyrics default, autostart "0") and
# AreaCode "1122": the block in the layer, the picture after it, the cell aligned.
block4 = lyrics_block(168, marquee(168, "3000", '<font style="FONT-FAMILY: 宋体; COLOR: #FFFF80; FONT-SIZE: 15px">歌词</font>'),
                      '<td height="42" colspan="3" style="FILTER: alpha (opacity=50,style=0)"><embed src="http://m.example/a.mp3" '
                      'width=280 height=42 type=audio/mpeg loop="1" autostart="false" volume="0"></td>')
write("music-4-picture-block.html",
      music_page(' align="right" valign="bottom"', '<div id="Layer4">' + block4 + "</div>" + CR + pic4, rule(4, 280, 210)))


# The footer page: own domain "HTTP://Shop.Example.Org" with a filing number,
# page colour "FF0000" (k3 "FF0000", the body colour "#FF0000").
MAIN = "http://www" + SD
footer = [
    '<table width="950" border="0" align="center" cellpadding="0" cellspacing="0">',
    "     <tr>",
    '       <td height="20" align="center"><font size="2" color="#666666" style="BACKGROUND-COLOR: #ffffff">'
    '主站网址:<a href="HTTP://Shop.Example.Org" target="_blank">HTTP://Shop.Example.Org</a> 备案号:'
    '<a href="https://beian.miit.gov.cn/" target="_blank">京ICP备12345678号</a></font></td>',
    "     </tr>",
    "     <tr>",
    '       <td height="50" align="center"><iframe src="http://' + WIDGETS
    + '/Devizevu001.aspx?k1=k1001&k2=www1001&k3=FF0000&k4=0" width="950" height="50" frameborder="0"  scrolling="No" ></iframe></td>',
    "     </tr>",
    "     <tr>",
    '       <td height="10" align="center"><img src="http://static' + SD + '/images/Kovaline.gif" /></td>',
    "     </tr>",
    "     <tr>",
    '       <td height="20" align="center"><font size="2" color="#666666" style="BACKGROUND-COLOR: #ffffff">'
    "此网站(<a href=\"javascript:addBookmark('网店：www.shop1" + SD + "','http://www.shop1" + SD
    + "')\">添加到收藏夹</a>)由用户通过『Velmora』软件自助生成，Velmora(<a href=\"" + MAIN + '" target="_blank">'
    + DOMAIN + '</a>)仅为其提供网络存储服务。[<a href="' + MAIN + '/vlma" target="_blank">我也要自助建站</a>][<a href="'
    + MAIN + '/vlmajb" target="_blank">报告不良信息</a>]</font></td>',
    "     </tr>",
    "     <tr>",
    '       <td height="20" align="center"></td>',
    "     </tr>",
    "</table>",
]
write("footer-table.html", footer)
write("footer-33.html",
      ["<html>", "<head>", '<meta http-equiv="Content-Type" content="text/html; charset=gb2312" />',
       "<title>Velmora:" + DOMAIN + "</title>", '<style type="text/css">', "<!--", "body {",
       "    margin-left: 0px;", "    margin-top: 0px;", "    margin-right: 0px;", "    margin-bottom: 0px;",
       "    background-color: #FF0000;", "}", "-->", "</style></head>", "<body>"] + footer + ["</body>", "</html>"])
