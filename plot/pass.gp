# The pictures of a prediction run, from the files that zeq-pictures prepares.
#
# kind='block': two pictures of one block.
#   sky (PNG file): the pass on a polar azimuth/elevation chart, north up, east right,
#     elevation 90 in the centre; skydata rows: az el lat lon hhmm sun colour date time
#     x y; skylabels: the rows that get an hhmm label; ringaz: the azimuth at which the
#     elevation rings are labelled.
#   map (PNG file): coast (lon lat points), rings (lon lat, one footprint ring per
#     blank-line-separated block), track (rows as skydata without x y, blank lines where
#     the track leaves the map), maplabels, home (lon lat "name"), homeoff (its label's offset,
#     in lines, away from the track); x0 x1 y0 y1: the
#     longitude and latitude range.
# kind='overview': one map, every block's track (blocks separated by two blank lines,
#   drawn by the plot clauses in tracks), starts (lon lat "n"), coast, home; x0 x1 y0 y1.
# Both: caption (title); block: sunlit eclipsed visible (rgb numbers of the Sun status).

set terminal pngcairo size 1200,700 font ",11"
set xlabel "longitude, degrees east"
set ylabel "latitude, degrees north"
set key outside bottom center horizontal

# The three legend lines of the Sun status.
# (with "NaN, " before each in the parametric sky chart, which needs x and y).
legendwith(xy) = xy . "NaN w lines lw 3 lc rgb sunlit title 'sunlit', " . \
         xy . "NaN w lines lw 3 lc rgb visible title 'sunlit, visible by eye', " . \
         xy . "NaN w lines lw 3 lc rgb eclipsed title 'eclipsed'"
legend = legendwith("")
skylegend = legendwith("NaN, ")

if (kind eq 'overview') {
  set output map
  set title caption
  set xrange [x0:x1]
  set yrange [y0:y1]
  set size ratio -1
  set grid lc rgb "#dddddd"
  set key outside right top vertical
  plot coast using 1:2 with points pt 7 ps 0.3 lc rgb "#9a9a9a" title "coastline", \
       @tracks \
       starts using 1:2:3 with labels offset -0.8,0 font ",9" notitle, \
       home using 1:2 with points pt 9 ps 1.6 lc rgb "#c00000" title "home station", \
       home using 1:2:3 with labels offset 0,homeoff font ",9" tc rgb "#c00000" notitle
  unset output
  exit
}

# Sky chart, drawn in chart coordinates: x = r sin(az), y = r cos(az), r = 90 - el.
set terminal pngcairo size 800,860 font ",11"
set output sky
set title caption
set size ratio -1
set xrange [-100:100]
set yrange [-100:100]
unset border
unset xtics
unset ytics
unset xlabel
unset ylabel
set key outside bottom center horizontal
set parametric
set trange [0:2*pi]
set samples 200
# The azimuth labels outside the horizon ring.
do for [a = 0:330:30] {
  set label sprintf("%d", a) at 96 * sin(a * pi / 180), 96 * cos(a * pi / 180) center font ",10" tc rgb "#555555"
}
set label "N" at 0, 90 center offset 0,-0.9 font ",11" tc rgb "#555555"
# Elevation labels where the rings cross the diagonal the pass keeps away from.
do for [e = 0:60:30] {
  set label sprintf("%d", e) at (90 - e) * sin(ringaz * pi / 180), (90 - e) * cos(ringaz * pi / 180) \
    center font ",9" tc rgb "#777777" front
}
plot 90 * sin(t), 90 * cos(t) with lines lw 2 lc rgb "#888888" notitle, \
     for [e = 30:60:30] (90 - e) * sin(t), (90 - e) * cos(t) with lines lc rgb "#aaaaaa" dt 2 notitle, \
     for [a = 0:330:30] 90 * sin(a * pi / 180) * t / (2 * pi), 90 * cos(a * pi / 180) * t / (2 * pi) \
       with lines lc rgb "#dddddd" notitle, \
     skydata using 10:11:7 with lines lw 3 lc rgb variable notitle, \
     skylabels using 10:11:7 with points pt 7 ps 0.8 lc rgb variable notitle, \
     skylabels using 10:11:5 with labels left offset 0.8,0.4 font ",9" notitle, \
     @skylegend
unset output

# Map of the block: coastline, footprint rings of the labelled minutes, ground track.
reset
unset parametric
set terminal pngcairo size 1200,760 font ",11"
set output map
set title caption
set xrange [x0:x1]
set yrange [y0:y1]
set size ratio -1
set grid lc rgb "#dddddd"
set xlabel "longitude, degrees east"
set ylabel "latitude, degrees north"
set key outside bottom center horizontal
plot coast using 1:2 with points pt 7 ps 0.3 lc rgb "#9a9a9a" title "coastline", \
     rings using 1:2 with lines lw 1 lc rgb "#90a8c8" title "footprint", \
     track using 4:3:7 with lines lw 3 lc rgb variable notitle, \
     maplabels using 4:3:7 with points pt 7 ps 0.8 lc rgb variable notitle, \
     maplabels using 4:3:5 with labels left offset 0.8,0.4 font ",9" notitle, \
     home using 1:2 with points pt 9 ps 1.8 lc rgb "#c00000" title "home station", \
     home using 1:2:3 with labels offset 0,homeoff font ",9" tc rgb "#c00000" notitle, \
     @legend
unset output
