#pragma once
// Messenger buttons of the kinds members paste, as the messengers' sites hand
// them out (written as the filter writes them).

// Twenty ordinary buttons: links, pictures, image maps, a few words.
inline const char* const kOrdinaryButtons[] = {
    "<a target=\"_blank\" href=\"http://chata.example.test/message?uin=12345&Site=shop&Menu=yes\"><img border=\"0\" "
    "src=\"http://chata.example.test/pa?p=2:12345:41\" alt=\"点击这里给我发消息\" title=\"点击这里给我发消息\" /></a>",
    "<a target=\"_blank\" href=\"http://chata.example.test/msgrd?v=3&uin=12345&site=xixin&menu=yes\"><img border=\"0\" "
    "src=\"http://chata.example.test/pa?p=2:12345:51\" alt=\"溪信\" /></a>",
    "<a target=\"_blank\" href=\"http://chatb.example.test/msg.aw?v=2&uid=shop&site=cnqinghe&s=1&charset=utf-8\">"
    "<img border=\"0\" src=\"http://chatb.example.test/online.aw?v=2&uid=shop&site=cnqinghe&s=1&charset=utf-8\" "
    "alt=\"点击这里给我发消息\" /></a>",
    "<a href=\"http://chatb.example.test/sendmsg?uid=cnqinghe&touid=cnqingheshop&siteid=cnqinghe\"><img "
    "src=\"http://chatb.example.test/online.aw?v=2&uid=shop&s=2\" border=\"0\" /></a>",
    "<a href=\"http://chatc.example.test/message?id=shopkeeper\"><img src=\"http://chatc.example.test/online.gif\" border=\"0\" "
    "alt=\"松声\" /></a>",
    "<a href=\"http://chatc.example.test/chat?u=1\" target=\"_blank\" title=\"松声\">和我聊天</a>",
    "<a href=\"mailto:shop@example.test\" title=\"写信给我\">发邮件</a>",
    "<a href=\"http://shop.example.test/\" target=\"_blank\" title=\"进入本店\">进入本店</a>",
    "<a href=\"https://shop.example.test/item?id=1\" target=\"_self\">看看宝贝</a>",
    "<a href=\"/contact.html\">联系我们</a>",
    "<img src=\"http://chata.example.test/btn.gif\" usemap=\"#ka\" border=\"0\" width=\"120\" height=\"40\" />"
    "<map name=\"ka\"><area shape=\"rect\" coords=\"0,0,60,40\" href=\"http://chata.example.test/message?uin=1\" alt=\"客服一\" />"
    "<area shape=\"rect\" coords=\"60,0,120,40\" href=\"http://chata.example.test/message?uin=2\" alt=\"客服二\" /></map>",
    "<map name=\"kb\"><area shape=\"circle\" coords=\"20,20,18\" href=\"http://chatb.example.test/msg.aw?uid=a\" "
    "target=\"_blank\" alt=\"鹊语\" /></map><img src=\"http://chatb.example.test/chat-b.gif\" usemap=\"#kb\" />",
    "<img src=\"http://x.example.test/map.png\" usemap=\"#m\" /><map name=\"m\"><area shape=\"poly\" "
    "coords=\"0,0,50,0,25,30\" href=\"http://x.example.test/a\" title=\"售前\" /><area shape=\"default\" "
    "href=\"http://x.example.test/b\" /></map>",
    "<a href=\"http://chata.example.test/message?uin=12345\"><img src=\"http://chata.example.test/b.gif\" width=\"77\" "
    "height=\"22\" align=\"absmiddle\" /></a><br /><font color=\"red\" size=\"2\"><b>在线客服</b></font>",
    "<span style=\"color: #FF0000; font-size: 12px\"><a href=\"http://chatc.example.test/chat?u=1\" "
    "target=\"_blank\"><img src=\"http://chatc.example.test/i.png\" alt=\"SS\" /></a></span>",
    "<p align=\"center\"><a href=\"http://chata.example.test/message?uin=1\"><img src=\"http://chata.example.test/1.gif\" "
    "hspace=\"2\" vspace=\"2\" /></a><a href=\"http://chata.example.test/message?uin=2\"><img "
    "src=\"http://chata.example.test/2.gif\" hspace=\"2\" vspace=\"2\" /></a></p>",
    "<div align=\"center\"><font face=\"宋体\" size=\"2\" color=\"#0000FF\">客服溪信：12345</font></div>",
    "<center><strong>工作时间</strong><br />9:00-22:00</center>",
    "<span style=\"font-size: 14px; line-height: 1.5; font-weight: bold\">售后</span> <a "
    "href=\"http://chatb.example.test/sendmsg?touid=shop\" title=\"鹊语\"><img src=\"http://chatb.example.test/a.gif\" alt=\"鹊语\" "
    "/></a>",
    "<a href=\"http://chata.example.test/msgrd?v=3&uin=1\" target=\"_blank\"><img border=\"0\" "
    "src=\"http://chata.example.test/pa?p=1:1:4\" alt=\"有事点这里\" /></a><small>（周末休息）</small>",
};

// Ordinary buttons taller than one row of the branch panel: a button with a
// name or a time under it, a larger picture, two buttons one over the other.
inline const char* const kTallOrdinaryButtons[] = {
    "<a target=\"_blank\" href=\"http://chata.example.test/message?uin=12345&Site=shop&Menu=yes\"><img border=\"0\" "
    "src=\"http://chata.example.test/pa?p=2:12345:41\" alt=\"点击这里给我发消息\" /></a><br /><font "
    "color=\"#FF0000\" size=\"2\">客服小美</font>",
    "<center><a target=\"_blank\" href=\"http://chata.example.test/msgrd?v=3&uin=12345&site=xixin&menu=yes\"><img "
    "border=\"0\" src=\"http://chata.example.test/pa?p=2:12345:51\" alt=\"溪信\" /></a><br /><b>售前咨询</b></center>",
    "<a target=\"_blank\" href=\"http://chata.example.test/message?uin=12345\"><img src=\"http://x.example.test/kefu.gif\" "
    "width=\"120\" height=\"40\" border=\"0\" alt=\"在线客服\" /></a>",
    "<a href=\"http://chata.example.test/message?uin=12345\"><img src=\"http://chata.example.test/pa?p=2:12345:41\" border=\"0\" "
    "/></a><br /><a target=\"_blank\" href=\"http://chatb.example.test/msg.aw?v=2&uid=shop&site=cnqinghe&s=1\"><img "
    "border=\"0\" src=\"http://chatb.example.test/online.aw?v=2&uid=shop&site=cnqinghe&s=1\" /></a>",
};
