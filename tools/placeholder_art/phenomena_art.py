#!/usr/bin/env python3
# Writes assets/art/phenomena.json: the placeholder art of the phenomenon
# player, its result card and the full-screen phenomena. Change the shapes
# here and run it again; the seeded random source keeps the output the same.
import json, math, random
R = random.Random(7)
S = {}
BONE="#d8d0c0"; PAPER="#e8e0d0"; RED="#6b1020"; DRED="#5a0f1a"; GOLD="#d8b860"; GHOST="#a8d8d0"

def txt(w,h,text,size=26,color=BONE,font="_明朝",align="center",multiline=False,bold=False,leading=0):
    d={"width":w,"height":h,"font":font,"size":size,"color":color,"align":align,"text":text}
    if multiline: d["multiline"]=True; d["wordWrap"]=True
    if bold: d["bold"]=True
    if leading: d["leading"]=leading
    return d
def shape(*cmds):
    out=[]
    for c in cmds: out+=c
    return out
def fill(c,a=None):
    d={"fill":c}
    if a is not None: d["alpha"]=a
    return [d]
def rect(x,y,w,h): return [{"rect":[x,y,w,h]}]
def rrect(x,y,w,h,r): return [{"roundRect":[x,y,w,h,r]}]
def circ(x,y,r): return [{"circle":[x,y,r]}]
def ell(x,y,w,h): return [{"ellipse":[x,y,w,h]}]
def poly(*p): return [{"polygon":list(p)}]
def path(p): return [{"path":p}]
def stroke(c,w=2,a=None):
    d={"stroke":c,"width":w}
    if a is not None: d["alpha"]=a
    return [d]
NOSTROKE=[{"stroke":None}]
END=[{"endFill":True}]
WORK=rect(0,0,840,1160)   # a full work area in a clip placed at (-100,-100)

# ---------------------------------------------------------------- the player and its card
S["ExceptBackdrop"]={"kind":"shape","draw":shape(fill("#000000"),rect(-100,-100,840,1160))}
# The backdrop stays see-through: a stage or the bag performs some phenomena under it.
S["Except_pop"]={"kind":"clip","frames":6,"layers":[
  {"symbol":"ExceptBackdrop","name":"_bg","alpha":0.4},
  {"symbol":"CollectKaiki_pop","name":"_collect_kaiki_pop"}]}

S["KaikiCardPanel"]={"kind":"shape","draw":shape(
  fill("#000000",0.5),rrect(-286,-416,580,840,10),
  fill("#15110f"),stroke(DRED,3),rrect(-290,-420,580,840,8),NOSTROKE,
  fill("#1f1916"),rect(-270,-400,540,800),
  fill(DRED,0.5),circ(244,-376,9),ell(-252,372,14,8),ell(-236,384,6,5))}
S["KaikiCardHeading"]={"kind":"clip","layers":[
  {"shape":shape(fill(DRED,0.9),rect(-200,38,400,2),fill(DRED),poly(-214,39,-204,34,-204,44),poly(214,39,204,34,204,44))},
  {"x":-260,"y":-44,"text":txt(520,40,"怪奇現象を記録した",30,BONE)},
  {"x":-260,"y":4,"text":txt(520,26,"― 怪 奇 録 ―",18,"#8a8070")}]}
S["CardShareButton"]={"kind":"clip","layers":[
  {"name":"plate","shape":shape(fill("#1a1216"),stroke("#8a8070",2),rrect(-120,-26,240,52,10))},
  {"x":-120,"y":-17,"text":txt(240,34,"この怪異を伝える",22,BONE,bold=False)}]}
S["CardCloseButton"]={"kind":"clip","layers":[
  {"name":"plate","shape":shape(fill("#1a1216"),stroke(DRED,3),rrect(-150,-32,300,64,12))},
  {"x":-150,"y":-20,"text":txt(300,40,"とじる",28,BONE)}]}
S["KaikiDetailBox"]={"kind":"clip","layers":[
  {"shape":shape(fill("#0e0b0a",0.8),rect(-250,0,500,230),stroke("#3a2c26",1),rect(-250,0,500,230))},
  {"name":"name_txt","x":-250,"y":14,"text":{"width":500,"height":50,"font":"_明朝","size":36,"color":"#c8a0a0","align":"center","htmlText":"「XXXX」"}},
  {"name":"det_txt","x":-226,"y":76,"text":txt(452,150,"",21,BONE,align="left",multiline=True,leading=6)}]}
S["AdFrameWaku"]={"kind":"shape","draw":shape(stroke("#3a2c26",2),rect(-216,-6,432,362))}
S["KaikiCardDialog"]={"kind":"clip","layers":[
  {"symbol":"KaikiCardPanel","name":"panel"},
  {"symbol":"KaikiCardHeading","name":"midashiMC","y":-372},
  {"symbol":"CardShareButton","name":"tw_btn","y":-292},
  {"symbol":"KaikiDetailBox","name":"detail_box","y":-250},
  {"symbol":"AdFrameWaku","name":"_waku","y":-8},
  {"symbol":"AdGuide420x350","name":"rect_420","x":-210,"y":-8},
  {"symbol":"CardCloseButton","name":"close_btn","y":380}]}
S["CardBackdrop"]={"kind":"shape","draw":shape(fill("#000000"),rect(-100,-100,840,1160))}
S["CollectKaiki_pop"]={"kind":"clip","frames":19,"layers":[
  {"symbol":"CardBackdrop","name":"_bg","alpha":0.6},
  {"layer":"dialog","keyframes":[
    {"frame":1,"symbol":"KaikiCardDialog","name":"_dialog","x":320,"y":480,"alpha":0,"scale":0.94,"tween":True},
    {"frame":12,"alpha":1,"scale":1.0}]}]}

# ---------------------------------------------------------------- 3: the classroom that takes pictures
S["Kaiki3Room"]={"kind":"shape","draw":shape(
  fill("#0b0b12"),WORK, fill("#15131c"),rect(0,0,840,700),
  fill("#1c2a22"),stroke("#4a4440",8),rect(170,170,500,220),NOSTROKE,   # blackboard
  fill(BONE,0.25),path("M 220 240 Q 300 220 360 250 L 358 254 Q 300 226 222 244 Z"),
  fill("#4a4440"),rect(0,700,840,14),fill("#1a1410"),rect(0,714,840,446),
  fill("#2a2018"),rect(140,800,160,30),rect(340,800,160,30),rect(540,800,160,30),
  rect(100,930,180,34),rect(330,930,180,34),rect(560,930,180,34),
  fill("#120e0a"),rect(150,830,10,70),rect(280,830,10,70),rect(350,830,10,70),rect(480,830,10,70),rect(550,830,10,70),rect(680,830,10,70))}
def child_shape(scale=1.0):
    return {"kind":"shape","draw":shape(
      fill("#07070a"),path("M -46 150 Q -52 60 -30 40 Q 0 28 30 40 Q 52 60 46 150 Z"),
      fill("#a8a49c"),ell(-30,-42,60,76),
      fill("#050507"),path("M -34 -10 Q -36 -50 0 -52 Q 36 -50 34 -10 L 26 -22 L 14 -16 L 0 -24 L -14 -16 L -26 -22 Z"),
      fill("#000000"),ell(-20,-6,15,19),ell(5,-6,15,19),
      fill("#1c1c1c"),rect(-34,56,68,44),fill("#000000"),circ(0,78,15),stroke("#7a7a7a",2),circ(0,78,11),NOSTROKE,
      fill("#e8e8e8",0.9),circ(5,73,2),fill("#2a2a2a"),rect(-28,48,16,10),
      fill("#a8a49c"),ell(-44,70,16,22),ell(28,70,16,22))}
S["Kaiki3Child"]=child_shape()
S["WhiteFlash"]={"kind":"shape","draw":shape(fill("#ffffff"),WORK)}
shots=[8,16,23,29,34,38,42]
kids=[(250,600),(590,600),(420,590),(160,640),(680,640),(330,660),(510,660)]
layers=[{"symbol":"Kaiki3Room","name":"room"}]
for i,(f,(x,y)) in enumerate(zip(shots,kids)):
    layers.append({"layer":"kid%d"%i,"keyframes":[{"frame":1,"empty":True},
       {"frame":f,"symbol":"Kaiki3Child","name":"kid%d"%i,"x":x,"y":y,"scale":0.9+0.05*i}]})
kf=[{"frame":1,"empty":True}]
for f in shots:
    kf.append({"frame":f,"symbol":"WhiteFlash","name":"flash","alpha":0.9,"new":True,"tween":True})
    kf.append({"frame":f+2,"alpha":0.0})
    kf.append({"frame":f+3,"empty":True})
layers.append({"layer":"flash","keyframes":kf})
layers.append({"layer":"words","keyframes":[{"frame":1,"empty":True},
  {"frame":44,"name":"words","x":100,"y":930,"alpha":0,"tween":True,"text":txt(640,50,"……みんな、こっちを　見てる",30,BONE)},
  {"frame":54,"alpha":1}]})
S["Kaiki_3"]={"kind":"clip","frames":56,"labels":{("shot%d"%(i+1)):f for i,f in enumerate(shots)},"layers":layers}

# ---------------------------------------------------------------- 5: the picture diary
S["DiaryPaper"]={"kind":"shape","draw":shape(fill("#050506"),WORK,
  fill("#2a2420"),rect(70,90,700,980),
  fill("#d8ccb0"),rect(110,130,620,900), stroke("#b8a888",1),
  *[path("M 130 %d L 710 %d"%(y,y)) for y in range(690,1010,52)], NOSTROKE,
  fill("#8a7a60"),rect(130,150,580,500),fill("#e2d8c0"),rect(136,156,568,488))}
pages=[
 ("昭和二十年　八月九日　はれ","おとうと と　いど で　みず を　くんだ。\nつめたくて　おいしかった。",
  shape(fill("#d8a030"),circ(620,240,48),fill("#4a6a40"),rect(136,520,568,124),
        fill("#6a6a6a"),rect(380,420,120,100),fill("#202020"),ell(384,412,112,22),
        fill("#a04030"),circ(300,440,16),rect(290,456,20,60),fill("#3040a0"),circ(560,460,13),rect(552,473,16,48))),
 ("八月十一日　くもり","ぼうくうごう に　はいった。\nくらくて　だれか が　ずっと　ないている。",
  shape(fill("#505050"),rect(136,156,568,488),fill("#1a1a1a"),path("M 250 644 L 250 400 Q 420 260 590 400 L 590 644 Z"),
        fill("#a04030"),circ(380,520,12),fill("#3040a0"),circ(460,530,10),fill("#888888"),circ(420,470,9))),
 ("八月十三日　くもり","かあさん が　みず を　くみ に　いった。\nまだ　かえって　こない。",
  shape(fill("#707070"),rect(136,156,568,488),fill("#6a6a6a"),rect(380,420,120,100),fill("#101010"),ell(384,412,112,22),
        fill("#202020"),path("M 420 420 L 428 300 L 436 420 Z"),fill("#a04030"),circ(240,470,14),rect(232,484,16,56))),
 ("八月十四日","いど の　なか から\nかあさん の　こえ が　する。　よんでる。",
  shape(fill("#3a3a3a"),rect(136,156,568,488),fill("#000000"),ell(280,330,280,120),
        fill("#c0c0c0",0.8),ell(390,360,60,40),fill("#000000"),circ(408,378,6),circ(432,378,6),
        fill("#6b1020"),path("M 180 200 Q 300 260 300 300 L 296 300 Q 290 262 176 206 Z"))),
 ("八月十五日","みんな で　いど に　はいる。\nもう　こわく　ない。",
  shape(fill("#202020"),rect(136,156,568,488),fill("#6a6a6a"),rect(350,440,140,110),fill("#000000"),ell(354,430,132,26),
        *[fill("#101010")+circ(200+70*i,540-(i%2)*20,14)+rect(192+70*i,554-(i%2)*20,16,50) for i in range(8)],
        fill("#6b1020",0.7),rect(136,156,568,40))),
 ("八月　　日","",
  shape(fill("#0a0a0a"),rect(110,130,620,900),
        stroke("#000000",30),path("M 140 160 L 710 190 L 140 228 L 710 266 L 140 304 L 710 342 L 140 380 L 710 418 L 140 456 L 710 494 L 140 532 L 710 570 L 140 608 L 710 646 L 140 684 L 710 722 L 140 760 L 710 798 L 140 836 L 710 874 L 140 912 L 710 950 L 140 988"),stroke("#181818",9),path("M 700 170 L 150 210 L 667 256 L 224 302 L 681 348 L 218 394 L 635 440 L 212 486 L 649 532 L 206 578 L 663 624 L 200 670 L 677 716 L 194 762 L 631 808 L 188 854 L 645 900 L 182 946 L 659 992"),NOSTROKE)),
 ("","",
  shape(fill("#000000"),rect(110,130,620,900),
        fill(RED,0.85),ell(356,500,128,150),rrect(352,400,24,130,24),rrect(386,376,24,150,24),rrect(420,372,24,150,24),rrect(454,388,22,130,22),
        path("M 364 600 Q 316 590 292 540 Q 286 520 300 516 Q 316 540 340 556 Z"),
        fill(RED,0.6),rect(372,668,8,90),rect(430,664,6,140),rect(460,660,5,60))),
]
layers=[{"layer":"paper","keyframes":[{"frame":1,"empty":True},{"frame":2,"symbol":"DiaryPaper","name":"paper"}]}]
kp=[{"frame":1,"empty":True}]; kd=[{"frame":1,"empty":True}]; kt=[{"frame":1,"empty":True}]
for i,(date,body,pic) in enumerate(pages):
    f=2+i
    kp.append({"frame":f,"shape":pic,"name":"picture"})
    kd.append({"frame":f,"name":"date_txt","x":130,"y":660,"text":txt(580,34,date,24,"#403020",align="left")})
    kt.append({"frame":f,"name":"body_txt","x":130,"y":728,"text":txt(580,200,body,30,"#302418",align="left",multiline=True,leading=20)})
layers+= [{"layer":"picture","keyframes":kp},{"layer":"date","keyframes":kd},{"layer":"body","keyframes":kt}]
layers.append({"layer":"last","keyframes":[{"frame":1,"empty":True},
  {"frame":8,"name":"last_txt","x":110,"y":900,"text":txt(620,50,"まだ　ここに　いる",34,"#8a1020")}]})
layers.append({"layer":"scratch","keyframes":[{"frame":1,"empty":True},
  {"frame":7,"name":"scratch_txt","x":130,"y":540,"rotation":-3,"text":txt(580,300,"だして　だして\nだして　だして\nくらい　だして",40,"#4a4038",multiline=True,leading=30)},{"frame":8,"empty":True}]})
S["Kaiki_5"]={"kind":"clip","frames":8,"layers":layers}

# ---------------------------------------------------------------- 6: the notice from someone not yet born
def notice_dialog(ios):
    r = 28 if ios else 6
    return {"kind":"clip","layers":[
      {"shape":shape(fill("#000000",0.5),rrect(-256,-176,520,360,r),
                     fill("#e8e4dc" if ios else "#dedad2"),rrect(-260,-180,520,360,r),
                     fill("#b8b2a8"),rect(-260,-110,520,1) , rect(-260,96,520,1))},
      {"x":-240,"y":-160,"text":txt(480,40,"お知らせ",28,"#202020",font="_ゴシック",bold=True)},
      {"x":-230,"y":-96,"text":txt(460,30,"差出人：平成三十一年八月十五日 生",20,"#6b1020",font="_ゴシック")},
      {"x":-230,"y":-54,"text":txt(460,130,"あなたの 家 に\nもうすぐ 着きます。\n迎え に 行きます。",24,"#202020",font="_ゴシック",multiline=True,leading=6)},
      {"symbol":"NoticeButton_%d"%(2 if ios else 1),"name":"_in","y":136}]}
for v,ios in ((1,False),(2,True)):
    S["NoticeButton_%d"%v]={"kind":"clip","layers":[
      {"shape":shape(fill("#dedad2" if not ios else "#e8e4dc"),rect(-260,-38,520,80) if not ios else rrect(-260,-38,520,80,24))},
      {"x":-260,"y":-22,"text":txt(520,40,"確認",30,"#2050a0",font="_ゴシック",bold=True)}]}
    S["NoticeDialog_%d"%v]=notice_dialog(ios)
S["NoticeRoom"]={"kind":"shape","draw":shape(fill("#06060a"),WORK,fill("#0e0e16"),rect(100,100,640,960))}
S["NoticeCopy"]={"kind":"shape","draw":shape(fill("#dedad2",0.9),rrect(-250,-40,500,80,10),fill("#6b1020"),circ(-210,0,16),
  fill("#303030"),rect(-180,-16,300,10),rect(-180,6,220,8))}
for v in (1,2):
    layers=[{"symbol":"NoticeRoom","name":"room"},
      {"layer":"dim","keyframes":[{"frame":1,"shape":shape(fill("#000000"),WORK),"name":"dim","alpha":0,"tween":True},{"frame":10,"alpha":0.5}]},
      {"layer":"dialog","keyframes":[{"frame":1,"symbol":"NoticeDialog_%d"%v,"name":"_dialog","x":420,"y":560 if v==1 else 300,"alpha":0,"scale":0.9,"tween":True},
                                     {"frame":10,"alpha":1,"scale":1,"tween":False},
                                     {"frame":11,"tween":True},{"frame":18,"alpha":0,"scale":1.1}]}]
    # after the answer: the same notice, again and again, down the screen
    for i in range(9):
        layers.append({"layer":"copy%d"%i,"keyframes":[{"frame":1,"empty":True},
            {"frame":18+2*i,"symbol":"NoticeCopy","name":"copy%d"%i,"x":420+R.randint(-20,20),"y":170+i*100,"alpha":0,"tween":True},
            {"frame":20+2*i,"alpha":1}]})
    layers.append({"layer":"words","keyframes":[{"frame":1,"empty":True},
        {"frame":38,"shape":shape(fill("#000000"),WORK),"name":"black","alpha":0,"tween":True},{"frame":44,"alpha":0.92}]})
    layers.append({"layer":"words2","keyframes":[{"frame":1,"empty":True},
        {"frame":44,"name":"soon_txt","x":100,"y":520,"alpha":0,"tween":True,"text":txt(640,60,"いま　玄関　に　います",40,"#8a1020")},{"frame":50,"alpha":1}]})
    S["Kaiki_6_%d"%v]={"kind":"clip","frames":52,"layers":layers}

# ---------------------------------------------------------------- 7: small bloody handprints on the clinic window
S["ClinicWindow"]={"kind":"shape","draw":shape(fill("#05060a"),WORK,
  fill("#2a2420"),rect(120,120,600,900),fill("#0c1218"),rect(150,150,540,840),
  fill("#141c24"),rect(150,150,540,300),
  fill("#2a2420"),rect(412,150,16,840),rect(150,560,540,16),
  fill("#c8ccd8",0.05),poly(150,150,300,150,150,420),
  fill("#3a2e28"),rect(100,1000,640,60),fill("#d8d0c0",0.06),ell(200,1004,440,20))}
S["SmallHand"]={"kind":"shape","draw":shape(fill(RED,0.85),
  ell(-17,-8,34,40),rrect(-17,-36,8,32,8),rrect(-8,-43,8,38,8),rrect(1,-41,8,36,8),rrect(10,-32,7,28,7),
  path("M -16 14 Q -30 8 -33 -10 Q -33 -16 -28 -15 Q -25 -2 -12 4 Z"),fill(RED,0.5),ell(-10,-4,8,10),ell(4,14,10,8),
  fill(RED,0.7),rrect(-5,28,4,30,2),rrect(7,26,3,18,2))}
hands=[(300,230,-10),(540,250,15),(260,360,5),(580,380,-12),(330,470,20),(520,500,-5),(280,620,-15),(560,640,10),
       (350,720,0),(490,740,8),(300,820,-6),(540,840,12),(420,880,0)]
layers=[{"symbol":"ClinicWindow","name":"window"}]
for i,(x,y,r) in enumerate(hands):
    f=4+i*4
    layers.append({"layer":"hand%d"%i,"keyframes":[{"frame":1,"empty":True},
        {"frame":f,"symbol":"SmallHand","name":"hand%d"%i,"x":x,"y":y,"rotation":r,"scale":0.9+0.06*i,"alpha":0.3,"tween":True},
        {"frame":f+2,"alpha":1}]})
layers.append({"layer":"bang","keyframes":[{"frame":1,"empty":True},
    {"frame":58,"shape":shape(fill(RED),WORK),"name":"red","alpha":0.5,"tween":True},{"frame":64,"alpha":0}]})
S["Kaiki_7"]={"kind":"clip","frames":64,"layers":layers}

# ---------------------------------------------------------------- 8: a call from no number
S["CallScreen"]={"kind":"shape","draw":shape(fill("#050507"),WORK,fill("#0d0d12"),rect(100,100,640,960),
  fill("#15151c"),circ(420,430,120),fill("#000000"),circ(420,430,104),
  fill("#1a1a22"),ell(360,350,120,150),  # a head without a face
  fill("#1a1a22"),path("M 330 520 Q 420 470 510 520 L 520 534 L 320 534 Z"),
  fill(GHOST,0.35),ell(396,418,8,12),ell(432,420,8,12),
  fill(GHOST,0.25),rrect(398,430,4,40,2),rrect(434,432,3,56,2),ell(395,470,9,12),ell(431,490,8,11))}
S["CallRing"]={"kind":"shape","draw":shape(stroke("#a8d8d0",3,0.6),circ(0,0,130))}
S["CallTrack"]={"kind":"shape","draw":shape(fill("#15151c"),rrect(-280,-54,560,108,54))}
HANDSET="M -30 -8 Q -30 -18 -20 -18 L -12 -18 Q -6 -18 -6 -12 L -6 -8 Q 0 -6 6 -8 L 6 -12 Q 6 -18 12 -18 L 20 -18 Q 30 -18 30 -8 L 30 -2 Q 30 4 24 4 L 14 4 Q 8 4 8 -2 Q 0 -4 -8 -2 Q -8 4 -14 4 L -24 4 Q -30 4 -30 -2 Z"
S["Handset"]={"kind":"shape","draw":shape(fill(BONE),path(HANDSET))}
S["DenyFace"]={"kind":"clip","layers":[{"shape":shape(fill("#8a1020"),circ(0,0,48))},{"symbol":"Handset","name":"handset","y":8,"rotation":180}]}
S["ReceiveFace"]={"kind":"clip","layers":[{"shape":shape(fill("#2a6a50"),circ(0,0,48))},{"symbol":"Handset","name":"handset","y":4,"rotation":-35}]}
S["DenyButton_1"]={"kind":"clip","layers":[{"symbol":"DenyFace","name":"_in"}]}
S["ReceiveButton_1"]={"kind":"clip","layers":[{"symbol":"ReceiveFace","name":"_in"}]}
S["DenyButton_2"]={"kind":"clip","layers":[{"symbol":"DenyFace","name":"face"},{"x":-60,"y":58,"text":txt(120,30,"拒否",22,BONE,font="_ゴシック")}]}
S["ReceiveButton_2"]={"kind":"clip","layers":[{"symbol":"ReceiveFace","name":"face"},{"x":-60,"y":58,"text":txt(120,30,"応答",22,BONE,font="_ゴシック")}]}
def call_clip(v):
    layers=[{"symbol":"CallScreen","name":"screen"},
      # The box is as tall as the whole line, the Gothic's descent included.
      {"x":100,"y":600,"text":txt(640,86,"非通知",56,BONE,font="_ゴシック")},
      {"layer":"ringing","keyframes":[{"frame":1,"name":"ringing_txt","x":100,"y":680,"text":txt(640,36,"着信中…",26,"#8a8070",font="_ゴシック")},
                                      {"frame":13,"empty":True}]},
      {"layer":"ring","keyframes":[{"frame":1,"symbol":"CallRing","name":"ring","x":420,"y":430,"scale":0.8,"alpha":0.9,"tween":True},{"frame":24,"scale":1.5,"alpha":0}]},
      {"layer":"ring2","keyframes":[{"frame":1,"empty":True},{"frame":12,"symbol":"CallRing","name":"ring2","x":420,"y":430,"scale":0.8,"alpha":0.9,"tween":True},{"frame":24,"scale":1.2,"alpha":0.3}]},
      {"layer":"well","keyframes":[{"frame":1,"name":"from_txt","x":100,"y":740,"text":txt(640,30,"井戸のそばから",20,"#5a5048")}]}]
    if v==1:
        layers.append({"symbol":"CallTrack","name":"track","x":420,"y":960})
        layers.append({"x":100,"y":1030,"text":txt(640,30,"スライドして応答",20,"#5a5048",font="_ゴシック")})
        layers.append({"symbol":"ReceiveButton_1","name":"receive_btn","x":200,"y":960})
        layers.append({"symbol":"DenyButton_1","name":"deny_btn","x":640,"y":960})
    else:
        layers.append({"symbol":"DenyButton_2","name":"deny_btn","x":250,"y":940})
        layers.append({"symbol":"ReceiveButton_2","name":"receive_btn","x":590,"y":940})
    return {"kind":"clip","frames":24,"layers":layers}
S["Kaiki_8_1"]=call_clip(1); S["Kaiki_8_2"]=call_clip(2)

# ---------------------------------------------------------------- 9: what gathers at the light
S["PaddyNight"]={"kind":"shape","draw":shape(fill("#05070a"),WORK,fill("#0a1410"),rect(0,600,840,560),
  fill("#102018"),*[rect(0,640+i*70,840,4) for i in range(7)],fill("#000000",0.6),rect(0,0,840,600))}
S["TorchLight"]={"kind":"shape","draw":shape(*[fill("#f0e8c0",0.05)+circ(0,0,320-i*36) for i in range(8)],fill("#fff8e0",0.1),circ(0,0,40))}
S["Speck"]={"kind":"shape","draw":shape(fill("#101010"),ell(-4,-3,8,6),stroke("#101010",1),path("M -4 -1 L -9 -5"),path("M 4 -1 L 9 -5"))}
S["Finger"]={"kind":"shape","draw":shape(fill("#c8b8a8"),rrect(-6,-26,12,46,6),fill("#8a6a60"),ell(-4,-26,8,9),
  fill("#a08878"),rect(-5,-4,10,1),rect(-5,6,10,1),fill(RED,0.6),rect(-6,18,12,4))}
layers=[{"symbol":"PaddyNight","name":"field"},{"symbol":"TorchLight","name":"light","x":420,"y":560}]
for i in range(48):
    a=R.uniform(0,2*math.pi); d=R.uniform(150,300) if i<10 else R.uniform(260,560)
    x0=420+math.cos(a)*d; y0=560+math.sin(a)*d
    a2=R.uniform(0,2*math.pi); d2=R.uniform(0,150)
    x1=420+math.cos(a2)*d2; y1=560+math.sin(a2)*d2
    start=1 if i<10 else 2+int(i*0.8)
    k=[]
    if start>1: k.append({"frame":1,"empty":True})
    k.append({"frame":start,"symbol":"Speck","name":"bug%d"%i,"x":x0,"y":y0,"rotation":R.randint(0,360),"tween":start>1 or True})
    if i<10:
        k[-1]["tween"]=False
        k.append({"frame":2,"tween":True})
    k.append({"frame":42+i%6,"x":x1,"y":y1,"rotation":R.randint(0,360)})
    k.append({"frame":50,"symbol":"Finger","name":"finger%d"%i,"x":x1,"y":y1,"rotation":math.degrees(math.atan2(y1-560,x1-420))+90,"scale":1.2})
    layers.append({"layer":"bug%d"%i,"keyframes":k})
S["Kaiki_9"]={"kind":"clip","frames":64,"layers":layers}

# ---------------------------------------------------------------- 10: a sutra from the bottom of the well
S["WellShaft"]={"kind":"shape","draw":shape(fill("#000000"),WORK,
  *[fill(c)+ell(420-r,580-r*0.8,2*r,1.6*r) for r,c in ((440,"#1a1820"),(360,"#15131a"),(280,"#100e14"),(200,"#0b0a0e"),(130,"#060508"))],
  fill("#0a1416"),ell(330,510,180,140),fill("#a8d8d0",0.06),ell(350,530,140,100))}
S["SutraHannyaFace"]={"kind":"shape","draw":shape(fill("#d8d0c0",0.55),path("M -50 -60 Q 0 -90 50 -60 Q 60 10 30 60 Q 0 80 -30 60 Q -60 10 -50 -60 Z"),
  fill("#d8b860",0.7),path("M -44 -64 L -60 -110 L -30 -70 Z"),path("M 44 -64 L 60 -110 L 30 -70 Z"),
  fill("#000000"),path("M -36 -20 L -12 -14 L -14 -4 L -34 -10 Z"),path("M 36 -20 L 12 -14 L 14 -4 L 34 -10 Z"),
  fill(RED),path("M -30 30 Q 0 56 30 30 Q 0 44 -30 30 Z"),fill(BONE),rect(-16,32,4,8),rect(12,32,4,8))}
S["HannyaInWater"]={"kind":"clip","frames":48,"layers":[{"layer":"face","keyframes":[
  {"frame":1,"symbol":"SutraHannyaFace","name":"face","x":0,"y":0,"rotation":-6,"alpha":0.35,"tween":True},
  {"frame":24,"x":6,"y":-4,"rotation":6,"alpha":0.75,"tween":True},{"frame":48,"x":0,"y":0,"rotation":-6,"alpha":0.35}]}]}
kaimyo="幻\n夢\n童\n女"
layers=[{"symbol":"WellShaft","name":"shaft"},
  {"layer":"mask","keyframes":[{"frame":1,"empty":True},{"frame":8,"symbol":"HannyaInWater","name":"hannya","x":420,"y":585,"scale":0.6,"alpha":0,"tween":True},{"frame":40,"scale":1.0,"alpha":1}]},
  {"layer":"sutra1","keyframes":[{"frame":1,"name":"sutra_txt","x":100,"y":1000,"alpha":0,"tween":True,"text":txt(640,40,"観自在菩薩　行深般若波羅蜜多時",24,"#8a8070")},{"frame":30,"y":880,"alpha":0.8}]},
  {"layer":"sutra2","keyframes":[{"frame":1,"empty":True},{"frame":16,"name":"sutra2_txt","x":100,"y":260,"alpha":0,"tween":True,"text":txt(640,40,"照見五蘊皆空　度一切苦厄",24,"#8a8070")},{"frame":44,"y":200,"alpha":0.6}]},
  {"layer":"name","keyframes":[{"frame":1,"empty":True},{"frame":36,"name":"kaimyo_txt","x":650,"y":330,"alpha":0,"tween":True,"text":txt(70,320,kaimyo,52,BONE,multiline=True)},{"frame":60,"alpha":0.9}]}]
S["Kaiki_10"]={"kind":"clip","frames":60,"layers":layers}

# ---------------------------------------------------------------- 15: beckoning at the tunnel's exit
S["TunnelExit"]={"kind":"clip","layers":[
  {"shape":shape(*[fill("#c8d8d8",0.04)+circ(0,10,170-i*22) for i in range(6)],fill("#b8c4c4",0.9),path("M -60 80 L -60 -10 Q 0 -90 60 -10 L 60 80 Z"))},
  {"name":"fig","shape":shape(fill("#000000"),circ(0,-26,12),path("M -13 -14 L 13 -14 L 18 80 L -18 80 Z"))}]}
S["BeckonArm"]={"kind":"shape","draw":shape(fill("#000000"),path("M 0 0 L 30 -4 L 32 2 L 0 6 Z"),ell(28,-8,10,10))}
arm=[{"frame":1,"symbol":"BeckonArm","name":"arm","x":430,"y":594,"rotation":-40,"tween":True}]
for f in range(6,73,6):
    arm.append({"frame":f,"rotation":(30 if (f//6)%2 else -40),"tween":f<72})
layers=[{"layer":"rings","keyframes":[{"frame":1,"symbol":"TunnelRings","name":"rings","x":420,"y":600,"scale":1.0,"tween":True},{"frame":72,"scale":1.25}]},
  {"layer":"exit","keyframes":[{"frame":1,"symbol":"TunnelExit","name":"exit","x":420,"y":600,"scale":1.0,"tween":True},{"frame":72,"scale":0.35}]},
  {"layer":"arm","keyframes":arm},
  {"layer":"words","keyframes":[{"frame":1,"empty":True},{"frame":48,"name":"words","x":100,"y":960,"alpha":0,"tween":True,"text":txt(640,50,"おいで　おいで",34,BONE)},{"frame":70,"alpha":0.85}]}]
# the rings and exit are drawn about their own origin
S["TunnelRings"]={"kind":"shape","draw":shape(fill("#000000"),rect(-520,-700,1040,1400),
  *[fill(c)+path("M %d %d L %d %d Q 0 %d %d %d L %d %d Z"%(-w,h,-w,-h*0.2,-h*1.3,w,-h*0.2,w,h)) for w,h,c in ((420,560,"#161412"),(330,440,"#100e0c"),(250,330,"#0b0a09"),(180,240,"#060505"))])}
S["Kaiki_15"]={"kind":"clip","frames":72,"layers":layers}
# the arm must follow the exit's size: keep it inside the exit clip instead
S["TunnelExit"]["layers"].append({"layer":"arm","keyframes":[dict(k,x=10,y=-6) if "x" in k else k for k in arm]})
S["TunnelExit"]["frames"]=72
S["Kaiki_15"]["layers"]=[l for l in layers if l.get("layer")!="arm"]

# ---------------------------------------------------------------- 17: the falling blade
S["ExecutionGround"]={"kind":"shape","draw":shape(fill("#06060a"),WORK,fill("#0c0c14"),rect(0,0,840,700),
  fill(BONE,0.8),circ(640,220,40),fill("#06060a"),circ(654,210,36),
  fill("#12100e"),rect(0,760,840,400),fill("#1c1814"),ell(120,820,260,120),
  fill("#3a3430"),*[circ(170+i*34,850-(i%3)*10,12) for i in range(6)],
  fill("#2a2018"),rect(330,200,22,600),rect(488,200,22,600),rect(310,180,220,26),
  fill("#1a1410"),rect(352,700,136,40),fill("#000000"),ell(392,696,56,24))}
S["Blade"]={"kind":"shape","draw":shape(fill("#9a9aa8"),poly(-68,-40,68,-40,68,10,-68,40),fill("#d8d8e0",0.7),poly(-68,34,68,4,68,10,-68,40),fill("#3a3430"),rect(-30,-60,60,22))}
S["NewStone"]={"kind":"shape","draw":shape(fill("#6a6460"),circ(0,0,12),fill("#ffffff",0.2),circ(-3,-4,4))}
layers=[{"symbol":"ExecutionGround","name":"ground"},
  {"layer":"blade","keyframes":[{"frame":1,"symbol":"Blade","name":"blade","x":420,"y":260,"tween":True},{"frame":6,"y":680},{"frame":14,"y":680}]},
  {"layer":"cut","keyframes":[{"frame":1,"empty":True},{"frame":6,"shape":shape(fill("#000000"),WORK),"name":"cut"},{"frame":9,"shape":shape(fill(DRED),WORK),"name":"red","alpha":0.8,"tween":True},{"frame":16,"alpha":0},{"frame":17,"empty":True}]},
  {"layer":"stone","keyframes":[{"frame":1,"empty":True},{"frame":22,"symbol":"NewStone","name":"stone","x":250,"y":800,"alpha":0,"tween":True},{"frame":30,"y":826,"alpha":1}]},
  {"layer":"words","keyframes":[{"frame":1,"empty":True},{"frame":30,"name":"words","x":100,"y":960,"alpha":0,"tween":True,"text":txt(640,50,"首塚の石が、ひとつ　増えた",30,BONE)},{"frame":40,"alpha":0.9}]}]
S["Kaiki_17"]={"kind":"clip","frames":40,"layers":layers}

# ---------------------------------------------------------------- 20: do not look back
S["TunnelInside"]={"kind":"shape","draw":shape(fill("#000000"),WORK,
  fill("#100f0e"),path("M 0 1160 L 0 0 L 840 0 L 840 1160 L 580 620 L 580 360 Q 420 240 260 360 L 260 620 Z"),
  fill("#0c0b0a"),path("M 0 1160 L 260 620 L 580 620 L 840 1160 Z"),
  fill("#030303"),path("M 260 620 L 260 360 Q 420 240 580 360 L 580 620 Z"),
  stroke("#1c1a18",2),*[path("M %d %d L %d %d"%(0,y,260,360+(y-0)*0.22)) for y in range(80,1100,90)],
  *[path("M %d %d L %d %d"%(840,y,580,360+(y-0)*0.22)) for y in range(80,1100,90)],
  path("M 0 40 Q 420 -120 840 40"),path("M 90 160 Q 420 40 750 160"),
  stroke("#2a2622",6),path("M 380 620 L 250 1160"),path("M 460 620 L 590 1160"),
  stroke("#1e1b18",4),*[path("M %d %d L %d %d"%(380-(y-620)*0.24-20,y,460+(y-620)*0.24+20,y)) for y in range(650,1160,70)],NOSTROKE,
  *[fill("#f0e8c0",0.035)+ell(420-w,820-w*0.45,2*w,0.9*w) for w in (220,180,140,100,60)])}
S["BehindFigure"]={"kind":"shape","draw":shape(fill("#050505"),path("M 120 1160 Q 140 760 300 700 Q 260 560 340 470 Q 420 400 500 470 Q 580 560 540 700 Q 700 760 720 1160 Z"),
  fill("#d8d0c0",0.85),ell(372,560,22,12),ell(446,560,22,12),fill("#000000"),circ(384,566,5),circ(458,566,5))}
layers=[{"symbol":"TunnelInside","name":"tunnel"},
  {"layer":"voice","keyframes":[{"frame":1,"empty":True},{"frame":6,"name":"voice_txt","x":100,"y":300,"alpha":0,"tween":True,"text":txt(640,60,"……うしろ から、名前 を　呼ばれた",30,BONE)},{"frame":20,"alpha":1},{"frame":30,"empty":True}]},
  {"layer":"warn","keyframes":[{"frame":1,"empty":True},{"frame":20,"name":"warn_txt","x":100,"y":880,"text":txt(640,60,"振り返っては　いけない",40,"#8a1020")},{"frame":30,"empty":True}]},
  {"layer":"reply","keyframes":[{"frame":1,"empty":True},{"frame":30,"name":"reply_txt","x":100,"y":420,"alpha":0,"tween":True,"text":txt(640,70,"「　は　い　」",48,BONE)},{"frame":43,"alpha":1},{"frame":44,"empty":True}]},
  {"layer":"own","keyframes":[{"frame":1,"empty":True},{"frame":36,"name":"own_txt","x":100,"y":520,"alpha":0,"tween":True,"text":txt(640,50,"返事をしたのは――",30,"#8a8070")},{"frame":43,"alpha":1},{"frame":44,"empty":True}]},
  {"layer":"behind","keyframes":[{"frame":1,"empty":True},{"frame":44,"symbol":"BehindFigure","name":"behind","alpha":1},{"frame":56,"tween":True},{"frame":70,"alpha":0}]},
  {"layer":"last","keyframes":[{"frame":1,"empty":True},{"frame":46,"name":"self_txt","x":100,"y":300,"text":txt(640,60,"自分 の 声 だった",40,"#8a1020")},{"frame":62,"tween":True},{"frame":70,"alpha":0}]}]
S["Kaiki_20"]={"kind":"clip","frames":70,"labels":{"voice":20,"closeFrame":44},"layers":layers}

# Helper symbols carry the prefix "Kaiki" so that no other art file can meet them.
ren={k:("Kaiki"+k) for k in S if not (k.startswith("Kaiki") or k.startswith("Except") or k.startswith("CollectKaiki"))}
def fix(o):
    if isinstance(o,dict):
        return {k:(ren.get(v,v) if k=="symbol" and isinstance(v,str) else fix(v)) for k,v in o.items()}
    if isinstance(o,list): return [fix(x) for x in o]
    return o
S={ren.get(k,k):fix(v) for k,v in S.items()}
doc={"format":1,"symbols":S}
out=json.dumps(doc,ensure_ascii=False,indent=None,separators=(",",":"))
# one symbol a line keeps diffs readable
body=",\n    ".join(json.dumps(k,ensure_ascii=False)+": "+json.dumps(v,ensure_ascii=False) for k,v in S.items())
text=("{\n  // Placeholder art of the phenomenon player, its result card and the\n"
      "  // full-screen phenomena. Clips made by the player sit at (-100, -100): their\n"
      "  // (0, 0) is the corner of the 840 x 1160 work area, the stage is (100..740,\n"
      "  // 100..1060). Format: docs/art-format.md.\n"
      "  // Written by tools/placeholder_art/phenomena_art.py; change the shapes there.\n"
      "  \"format\": 1,\n  \"symbols\": {\n    "+body+"\n  }\n}\n")
import os
open(os.path.join(os.path.dirname(os.path.abspath(__file__)),"..","..","assets","art","phenomena.json"),"w").write(text)
