#!/usr/bin/env python3
# Writes the expected area pages, colour pages and home page, line by line as
# the page layouts give them, with the test member's values: service domain
# ".velmora.localhost:8710", host prefix "www1001", member key "k1001",
# sub-domain "shop1", empty upload value. CR between lines, none at the end,
# GB18030 bytes. Run from this folder.
import urllib.parse

CR = "\r"
SD = ".velmora.localhost:8710"
DOMAIN = "velmora.localhost:8710"
TITLE = '<meta http-equiv="Content-Type" content="text/html; charset=gb2312" />' + CR + "<title>Velmora[" + DOMAIN + "]</title>"
CAB = "http://static" + SD + "/pub/shockwave/cabs/flash/swflash.cab"
PLAYER = "http://static" + SD + "/go/getflashplayer"

W = {0: 950, 1: 120, 3: 950, 7: 950, 8: 188, 10: 170, 11: 170, 12: 170, 27: 950, 28: 25, 30: 25}
H = {0: 150, 1: 120, 3: 25, 7: 50, 8: 498, 10: 130, 11: 130, 12: 130, 27: 50, 28: 1395, 30: 970}


def write(name, lines):
    with open(name, "wb") as f:
        f.write(CR.join(lines).encode("gb18030"))


def body_rule(colour=None):
    lines = ["body {", "    margin-left: 0px;", "    margin-top: 0px;", "    margin-right: 0px;", "    margin-bottom: 0px;"]
    if colour:
        lines.append("    background-color: " + colour + ";")
    return lines + ["}"]


def rule(n, w, h):
    return CR.join(["#Layer%d {" % n, "    position:absolute;", "    width:%dpx;" % w, "    height:%dpx;" % h,
                    "    z-index:%d;" % n, "}"])


def area_page(n, content, layer_rule="", cell="", colour=None, extra=""):
    return (["<html>", "<head>", TITLE, '<style type="text/css">', "<!--"] + body_rule(colour)
            + ["img{border:0}", "a:link{text-decoration: none}", "a:hover{text-decoration: none}", layer_rule, "-->",
               "</style></head>", "<body>", '<table width="%d" border="0" cellspacing="0" cellpadding="0">' % W[n],
               "  <tr>", '    <td height="%d"' % H[n] + cell + ">", "      " + content, "    </td>", "  </tr>" + extra,
               "</table>", "</body>", "</html>"])


def flash(src, w, h, wmode):
    lines = ['<object classid="clsid:D27CDB6E-AE6D-11cf-96B8-444553540000" codebase="' + CAB
             + '#version=7,0,19,0" width="%s" height="%s">' % (w, h),
             '         <param name="movie" value="' + src + '" />',
             '         <param name="quality" value="high" />',
             '         <param name="allowScriptAccess" value="never">',
             '         <param name="allowNetworking" value="none">',
             '         <param name="allowFullScreen" value="false">']
    if wmode:
        lines.append('         <param name="wmode" value="transparent">')
    lines += ['         <embed src="' + src + '" quality="high" pluginspage="' + PLAYER
              + '" type="application/x-shockwave-flash" width="%s" height="%s"></embed>' % (w, h), "</object>"]
    return CR.join(lines)


# Area 1: a picture with a link, no text.
pic1 = '<a href="http://shop.example/item" target="_blank"><img src="http://img.example/a1.jpg" width="100" height="90" /></a>'
write("area-1-picture-link.html", area_page(1, pic1))

# Area 10: text below a picture, AlignCode "22".
pic10 = '<img src="http://img.example/a10.jpg" width="150" height="100" />'
txt10 = '<div class="t">下面的文字</div>'
c10 = CR.join(['<div id="Layer10"><table width="170" border="0" cellspacing="0" cellpadding="0">', "  <tr>",
               '    <td width="170" height="130" align="right" valign="bottom">' + pic10 + "</td>", "  </tr>",
               "</table></div>", txt10])
write("area-10-text-below.html", area_page(10, c10, rule(10, 170, 130)))

# Area 11: text above a picture.
pic11 = '<img src="http://img.example/a11.jpg" width="150" height="100" />'
txt11 = "<p>上面的文字</p>"
c11 = '<div id="Layer11">' + txt11 + "</div>" + CR + pic11
write("area-11-text-above.html", area_page(11, c11, rule(11, 170, 130), ' align="left" valign="top"'))

# Area 3: Flash "a.SWF", code "1011" and "1111".
write("area-3-flash-1011.html", area_page(3, flash("a.SWF", "900", "25", True)))
write("area-3-flash-1111.html", area_page(3, flash("a.SWF", "900", "25", False)))

# Area 7 hidden ("0111"), a picture: the page is written all the same.
write("area-7-hidden.html", area_page(7, '<img src="http://img.example/a7.jpg" width="950" height="50" />'))

# Bar 30 with a background, version 0, page colour "#336699".
bg30 = ' background="http://img.example/bar30.gif"'
write("area-30-bar.html", area_page(30, "", cell=bg30, colour="#336699",
                                    extra='<tr><td height="50"' + bg30 + "></td></tr>"))

# Area 12 in version 1: the page colour in the body.
write("area-12-version1.html", area_page(12, '<img src="http://img.example/a12.jpg" width="170" height="130" />',
                                         colour="#336699"))

# Area 8 with text order "1": forced above.
pic8 = '<img src="http://img.example/a8.jpg" width="188" height="100" />'
c8 = '<div id="Layer8"><b>分店</b></div>' + CR + pic8
write("area-8-forced-above.html", area_page(8, c8, rule(8, 188, 498), ' align="left" valign="top"'))


def back_page(colour):
    style = ""
    if colour:
        style = CR.join(['<style type="text/css">', "<!--", "body {", "    background-color: " + colour + ";", "}",
                         "-->", "</style>"])
    return ["<html>", "<head>", TITLE, style, "</head>", "<body>", "</body>", "</html>"]


write("back-b1-white.html", back_page("#FFFFFF"))
write("back-b-empty.html", back_page(None))

# The home page of an empty site (no category, no colour, no music): every
# area an empty visible cell, the three album frames, the footer.
WIDGETS = "http://frm1001" + SD


def query_value(value):
    # A query value as the pages write it: its GB18030 bytes percent-encoded.
    return urllib.parse.quote(value.encode("gb18030"), safe="")


def frame(page, album, w, h):
    return ('<iframe src="' + WIDGETS + page + "?k1=k1001&k2=" + query_value(album) + "&k3=www1001&k4=0"
            + '" width="%d" height="%d" frameborder="0"  scrolling="No"></iframe>' % (w, h))


M2 = ">" + frame("/photo6list001.aspx", "dadivir网店官网六图滚动", 300, 40)
M5 = ">" + frame("/photoslide001.aspx", "dadivir网店官网三图滚动", 350, 210)
M15 = (">" + '<table width="690" border="0" cellspacing="0" cellpadding="0">' + CR + "  <tr>" + CR
       + '    <td width="690" height="120" align="center" valign="middle">'
       + frame("/photo10list001.aspx", "dadivir网店官网十图滚动", 600, 100) + "</td>" + CR + "  </tr>" + CR + "</table>")
FIXED = CR.join(["#Layer4 {", "  position:absolute;", "  width:750px;", "  height:500px;", "  z-index:4;}",
                 "#Layer1_1 {", "  position:absolute;", "  width:950px;", "  height:150px;", "  z-index:5;}",
                 "#Layer2_1 {", "  position:absolute;", "  width:950px;", "  height:150px;", "  z-index:6;}"])
FOOTER = CR.join([
    '<table width="950" border="0" align="center" cellpadding="0" cellspacing="0">',
    "     <tr>",
    '       <td height="50" align="center"><iframe src="' + WIDGETS
    + '/Devizevu001.aspx?k1=k1001&k2=www1001&k3=&k4=0" width="950" height="50" frameborder="0"  scrolling="No" ></iframe></td>',
    "     </tr>", "     <tr>",
    '       <td height="10" align="center"><img src="http://static' + SD + '/images/Kovaline.gif" /></td>',
    "     </tr>", "     <tr>",
    '       <td height="20" align="center"><font size="2" color="#666666" style="BACKGROUND-COLOR: #ffffff">此网站(<a href="javascript:addBookmark(\'网店：www.shop1'
    + SD + "','http://www.shop1" + SD + '\')">添加到收藏夹</a>)由用户通过『Velmora』软件自助生成，Velmora(<a href="http://www' + SD
    + '" target="_blank">' + DOMAIN + '</a>)仅为其提供网络存储服务。[<a href="http://www' + SD
    + '/vlma" target="_blank">我也要自助建站</a>][<a href="http://www' + SD
    + '/vlmajb" target="_blank">报告不良信息</a>]</font></td>',
    "     </tr>", "     <tr>", '       <td height="20" align="center"></td>', "     </tr>", "</table>"])


def home_head(colour):
    lines = ["<html>", "<head>", '<meta http-equiv="Content-Type" content="text/html; charset=gb2312" />',
             "<title>Velmora:" + DOMAIN + "</title>", '<style type="text/css">', "<!--", "body {",
             "    margin-left: 0px;", "    margin-top: 0px;", "    margin-right: 0px;", "    margin-bottom: 0px;"]
    if colour:
        lines.append("    background-color: " + colour + ";")
    return lines + ["}", "img{border:0px}", "a:link{text-decoration: none}", "a:hover{text-decoration: none}",
                    FIXED, "-->", "</style>", '<script type="text/javascript">', "function addBookmark(title,url) {",
                    "if (window.sidebar) {", 'window.sidebar.addPanel(title, url,"");', "} else if( document.all ) {",
                    "window.external.AddFavorite( url, title);", "} else if( window.opera && window.print ) {",
                    "return true;", "}", "}", "</script></head>"]


def home_body(a, m, c333, c334, area9attrs, area9content, goods, bg301, bg311, sound):
    return [
        "<body>",
        '<table width="1000" height="690" border="0" align="center" cellpadding="0" cellspacing="0">',
        "  <tr>",
        '    <td width="25"' + a[28] + "</td>",
        '    <td width="950"><table width="950" border="0" cellspacing="0" cellpadding="0">',
        "  <tr>",
        '    <td height="150" colspan="3" align="left" valign="top"><div id="Layer2_1">',
        '      <table width="950" border="0" cellspacing="0" cellpadding="0">',
        "        <tr>",
        '          <td width="160" height="150">&nbsp;</td>',
        '          <td width="120"><table width="120" border="0" cellspacing="0" cellpadding="0">',
        "            <tr>",
        '              <td height="15"></td>',
        "            </tr>",
        "            <tr>",
        '              <td height="120"' + a[1] + "</td>",
        "            </tr>",
        "            <tr>",
        '              <td height="15"></td>',
        "            </tr>",
        "          </table></td>",
        '          <td width="50">&nbsp;</td>',
        '          <td width="300"><table width="300" border="0" cellspacing="0" cellpadding="0">',
        "            <tr>",
        '              <td height="95">&nbsp;</td>',
        "            </tr>",
        "            <tr>",
        '              <td height="40"' + m[2] + "</td>",
        "            </tr>",
        "            <tr>",
        '              <td height="15">&nbsp;</td>',
        "            </tr>",
        "          </table></td>",
        '          <td width="320">&nbsp;</td>',
        "        </tr>",
        "      </table>",
        "    </div>",
        '    <div id="Layer1_1"><table width="950" border="0" cellspacing="0" cellpadding="0">',
        "      <tr>",
        '        <td height="150"' + a[0] + "</td>",
        "      </tr>",
        "    </table>",
        "    </div></td>",
        "  </tr>",
        "  <tr>",
        '    <td height="25" colspan="3"' + a[3] + "</td>",
        "  </tr>",
        "  <tr>",
        '    <td width="280" height="210"' + a[4] + "</td>",
        '    <td width="350"' + m[5] + "</td>",
        '    <td width="320"' + a[6] + "</td>",
        "  </tr>",
        "  <tr>",
        '    <td height="50" colspan="3"' + a[7] + "</td>",
        "  </tr>",
        "  <tr>",
        '    <td height="10" colspan="3" align="center" valign="middle"' + c334 + "></td>",
        "  </tr>",
        "  <tr>",
        '    <td height="500" colspan="3" align="center" valign="middle">',
        '      <table width="950" border="0" cellspacing="0" cellpadding="0">',
        "        <tr>",
        '          <td width="190" height="500" align="center" valign="middle"' + c333
        + '><table width="188" height="498" border="0" cellpadding="0" cellspacing="0">',
        "        <tr>",
        '          <td align="left" valign="top" bgcolor="#FFFFFF"' + a[8] + "</td>",
        "        </tr>",
        "      </table></td>",
        '    <td width="10"' + c334 + "></td>",
        '    <td width="750"' + area9attrs,
        '      <div id="Layer4">',
        '        <table width="750" border="0" cellspacing="0" cellpadding="0">',
        "          <tr>",
        '            <td width="30" height="30">&nbsp;</td>',
        '            <td width="690">&nbsp;</td>',
        '            <td width="30">&nbsp;</td>',
        "           </tr>",
        "           <tr>",
        '             <td height="290">&nbsp;</td>',
        '             <td align="left" valign="top">',
        '               <table width="690" border="0" cellspacing="0" cellpadding="0">',
        "                 <tr>",
        '                   <td width="170" height="130"' + a[10] + "</td>",
        '                   <td width="30">&nbsp;</td>',
        '                   <td width="170"' + a[11] + "</td>",
        '                   <td width="30">&nbsp;</td>',
        '                   <td width="290" rowspan="3"' + a[14] + "</td>",
        "                 </tr>",
        "                 <tr>",
        '                   <td height="30">&nbsp;</td>',
        "                   <td>&nbsp;</td>",
        "                   <td>&nbsp;</td>",
        "                   <td>&nbsp;</td>",
        "                 </tr>",
        "                 <tr>",
        '                   <td height="130"' + a[12] + "</td>",
        "                   <td>&nbsp;</td>",
        "                   <td" + a[13] + "</td>",
        "                   <td>&nbsp;</td>",
        "                 </tr>",
        "             </table></td>",
        "             <td>&nbsp;</td>",
        "           </tr>",
        "           <tr>",
        '             <td height="30">&nbsp;</td>',
        "             <td>&nbsp;</td>",
        "             <td>&nbsp;</td>",
        "           </tr>",
        "           <tr>",
        '             <td height="120">&nbsp;</td>',
        "             <td" + m[15] + "</td>",
        "             <td>&nbsp;</td>",
        "           </tr>",
        "           <tr>",
        '             <td height="30">&nbsp;</td>',
        "             <td>&nbsp;</td>",
        "             <td>&nbsp;</td>",
        "           </tr>",
        "        </table>",
        "    </div>" + area9content + "</td>",
        "    </tr>",
        "  </table></td>",
        "    </tr>",
        "    <tr>",
        '      <td height="10" colspan="3" align="center" valign="middle"' + c334 + "></td>",
        "    </tr>",
        "    <tr>",
        '      <td height="50" colspan="3"' + a[16] + "</td>",
        "    </tr>",
        "    <tr>",
        '      <td height="50" colspan="3"' + a[17] + "</td>",
        "    </tr>",
        "    <tr>",
        '      <td height="290" colspan="3"' + a[18] + "</td>",
        "    </tr>",
        "    <tr>",
        '      <td height="50" colspan="3"' + a[19] + "</td>",
        "    </tr>",
        "    </table></td>",
        '   <td width="25"' + a[29] + "</td>",
        "  </tr>",
        "</table>",
        goods,
        '<table width="1000" border="0" align="center" cellpadding="0" cellspacing="0">',
        "  <tr>",
        '    <td width="25" align="center" valign="top" background="' + bg301 + '"></td>',
        '    <td width="950" height="50"' + a[27] + "</td>",
        '    <td width="25" align="center" valign="top" background="' + bg311 + '"></td>',
        "  </tr>",
        "</table>",
        '<table width="1000" border="0" align="center" cellpadding="0" cellspacing="0">',
        "  <tr>",
        '    <td height="25"' + a[32] + "</td>",
        "  </tr>",
        "  <tr>",
        '    <td height="50">&nbsp;</td>',
        "  </tr>",
        "</table>",
        "<br />",
        FOOTER,
        sound,
        "<p>&nbsp;</p>",
        "<p>&nbsp;</p>",
        "<p>&nbsp;</p></body>",
        "</html>"]


empty_a = {n: ">" for n in range(33)}
write("home-empty.html", home_head(None) + home_body(empty_a, {2: M2, 5: M5, 15: M15}, "", "",
                                                      ' align="left" valign="top">', "", "", "", "", ""))

# The home page of a full site (version 1): page colour, frame colours, music
# on with the player hidden and an endless play count, text layers in areas 1,
# 4 and 9, side-bar backgrounds, an own domain, and two goods categories.
RICH_LAYERS = CR.join([FIXED, rule(1, 120, 120), rule(4, 280, 210)])
a = dict(empty_a)
a[1] = (' align="left" valign="top"><div id="Layer1"><p>一</p></div>' + CR
        + '<img src="http://img.example/h1.jpg" width="120" height="120" />')
a[4] = (">" + '<div id="Layer4"><table width="280" border="0" cellspacing="0" cellpadding="0">' + CR + "  <tr>" + CR
        + '    <td width="280" height="210" align="left" valign="middle">'
        + '<img src="http://img.example/h4.jpg" width="280" height="210" /></td>' + CR + "  </tr>" + CR
        + "</table></div>" + CR + "<p>四</p>")
area9 = '<div id="Layer9"><p>九</p></div>' + CR + '<img src="http://img.example/h9.jpg" width="750" height="500" />'
L301 = "http://img.example/l.gif"
R311 = "http://img.example/r.gif"
A30 = ' background="' + L301 + '">'
A31 = ' background="' + R311 + '">'


def category_block(name, colour):
    c = ' bgcolor="' + colour + '"'
    m23 = ">" + frame("/photoslide002.aspx", "dadivir" + name + "三图滚动_上", 100, 440)
    m24 = ">" + frame("/photoslide003.aspx", "dadivir" + name + "三图滚动_下", 100, 440)
    rows = [
        (0, '<table width="1000" border="0" align="center" cellpadding="0" cellspacing="0">'),
        (2, "<tr>"),
        (4, '<td width="25"' + A30 + "</td>"),
        (4, '<td width="950"><table width="950" border="0" cellspacing="0" cellpadding="0">'),
        (14, "<tr>"),
        (16, '<td><table width="950" border="0" cellspacing="0" cellpadding="0">'),
        (18, "<tr>"),
        (20, '<td width="100" height="70">' + "</td>"),
        (20, '<td width="160">' + "</td>"),
        (20, '<td width="690">' + "</td>"),
        (18, "</tr>"),
        (16, "</table></td>"),
        (14, "</tr>"),
        (14, "<tr>"),
        (16, '<td><table width="950" border="0" cellspacing="0" cellpadding="0">'),
        (18, "<tr>"),
        (20, '<td width="100" rowspan="2" align="left" valign="top"><table width="100" border="0" cellspacing="0" cellpadding="0">'),
        (22, "<tr>"),
        (24, '<td height="440"' + m23 + "</td>"),
        (22, "</tr>"),
        (22, "<tr>"),
        (24, '<td height="10"' + c + "></td>"),
        (22, "</tr>"),
        (22, "<tr>"),
        (24, '<td height="440"' + m24 + "</td>"),
        (22, "</tr>"),
        (20, "</table></td>"),
        (20, '<td width="850"><table width="850" border="0" cellspacing="0" cellpadding="0">'),
        (24, "<tr>"),
        (26, '<td width="160" height="880" align="center" valign="bottom"' + c + '><table width="158" border="0" cellspacing="0" cellpadding="0">'),
        (30, "<tr>"),
        (32, '<td height="879" align="left" valign="top" bgcolor="#FFFFFF">' + "</td>"),
        (30, "</tr>"),
        (26, "</table></td>"),
        (26, '<td width="690" align="center" valign="middle">' + "</td>"),
        (24, "</tr>"),
        (20, "</table></td>"),
        (18, "</tr>"),
        (18, "<tr>"),
        (20, '<td height="10"' + c + "></td>"),
        (18, "</tr>"),
        (16, "</table></td>"),
        (14, "</tr>"),
        (14, "<tr>"),
        (16, '<td height="10"></td>'),
        (14, "</tr>"),
        (4, "</table></td>"),
        (4, '<td width="25"' + A31 + "</td>"),
        (2, "</tr>"),
        (0, "</table>"),
    ]
    assert len(rows) == 50
    return "".join(CR + " " * indent + text for indent, text in rows)


goods = category_block("女装", "#AA0000") + category_block("男装", "#00BB00")
own_row = CR.join([
    "     <tr>",
    '       <td height="20" align="center"><font size="2" color="#666666" style="BACKGROUND-COLOR: #ffffff">主站网址:'
    '<a href="http://www.myshop.cn" target="_blank">www.myshop.cn</a> 备案号:<a href="https://beian.miit.gov.cn/" '
    'target="_blank">浙ICP备12345678号</a></font></td>',
    "     </tr>"])
rich_footer = FOOTER.replace("k3=&", "k3=--FFEECC&").replace(
    '<table width="950" border="0" align="center" cellpadding="0" cellspacing="0">',
    '<table width="950" border="0" align="center" cellpadding="0" cellspacing="0">' + CR + own_row, 1)
head = home_head("#FFEECC")
head[head.index(FIXED)] = RICH_LAYERS
body = home_body(a, {2: M2, 5: M5, 15: M15}, ' bgcolor="#112233"', ' bgcolor="#445566"',
                 ' align="left" valign="top">', area9, goods, L301, R311,
                 '<bgsound src="http://m.example/bg.mp3" loop=-1>')
body[body.index(FOOTER)] = rich_footer
write("home-full.html", head + body)
