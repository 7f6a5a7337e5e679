# Two pictures of one pass from the plot files of a prediction block, prepared by
# zeq-pictures: the pass on a polar azimuth/elevation chart (north up, elevation 90 in
# the centre, hhmm labels along the track) and the footprint rings with the ground
# track on a longitude/latitude map.
#
# Variables (set with -e): track, rings, labels (data files), sky, map (PNG files),
# lonmin, lonmax (map longitudes), caption (title text). track: azimuth, elevation,
# hhmm, latitude, longitude; blank lines split the ground track where it crosses the
# edge of the map. rings: latitude, longitude, one ring per blank-line-separated
# block. labels: azimuth, elevation, hhmm of the points that get a time label.

set terminal pngcairo size 800,800 font ",11"
set output sky
set title caption." - sky"
set polar
set angles degrees
set theta top clockwise
set size square
set rrange [0:90]
unset border
unset xtics
unset ytics
unset raxis
set rtics ("90" 0, "60" 30, "30" 60, "" 90) format "" scale 0
set ttics 0, 30 font ",10"
set grid polar 30 lt 0 lc rgb "#999999"
set key bottom right
clip(e) = e < 0 ? 0 : e
plot track using 1:(90 - clip($2)) with lines lw 2 lc rgb "#1f5fa8" title "pass", \
     labels using 1:(90 - clip($2)) with points pt 7 ps 0.7 lc rgb "#1f5fa8" notitle, \
     labels using 1:(90 - clip($2)):(stringcolumn(3)) with labels offset 2.5,0.6 font ",9" notitle
unset output

# reset keeps the variables.
reset
set terminal pngcairo size 1200,700 font ",11"
set output map
set title caption." - footprint and ground track"
set xrange [lonmin:lonmax]
set yrange [-90:90]
set xtics 30
set ytics 30
set grid lc rgb "#bbbbbb"
set xlabel "longitude, degrees east"
set ylabel "latitude, degrees"
set key bottom right
plot rings using 2:1 with lines lw 1 lc rgb "#80a0c0" title "footprint", \
     track using 5:4 with lines lw 2 lc rgb "#c03020" title "ground track"
unset output
