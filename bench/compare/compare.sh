#!/usr/bin/env bash
# Times statorium-cli against GNU R doing the same work on the same files, in one run: for each
# command and size the wall time of the whole process (start-up and reading included) on both
# sides, the best of up to three runs, and the ratio R / cli (above 1: the CLI is faster); at the
# largest size of each command also the peak memory of both sides. Run by
# `scripts/bench --compare`.
#   bench/compare/compare.sh PATH/TO/statorium-cli
#
# The data column of a row says which data it read:
#   generated  sample files made by `statorium-cli generate`, whose uniform draws k/10^6 give at
#              most 10^6 distinct values (a file of 10^7 values repeats most of them);
#   realistic  files as measurements come from other programs: samples written by R's
#              write.table with 15 significant digits, statobjects of values of 15 significant
#              digits (make-sample.R, make-data.R), no two values equal;
#   csv        the realistic statobjects' tables written as CSV files by R's write.table (a
#              header row of names, 15 significant digits), read by both sides as CSV;
#   -          no file read (generate, experiment).
# The describe, two-series, many-series and compose rows come with both kinds of data, the
# realistic ones right after the generated ones of the same command; many-series and compose on
# realistic data at 10 x 10^5 values only, as their R runs of 10 x 10^6 alone take about 80 and
# 10 seconds more. nd and regression come from CSV files too (50 x 10^5 and 20 x 10^5), and
# regression from a statobject file of 20 x 10^5 besides its rows of the statobject shapes.
#
# The memory columns: the maximum resident set size of each side in MB, as GNU time
# (/usr/bin/time) reports it, the largest of the timed runs at the largest size of the command and
# data (the runs at that size go through GNU time, whose own start adds about a millisecond to
# each; no run is added for the memory).
#
# More rows of realistic data: describe of the realistic samples written as statobject files of
# one property (data sta); compose of the columns of the largest statobject written as a CSV
# table (data csv: a header row of names, one observation a row, 15 significant digits); and
# describe of samples written by R with one decimal, 10^6 and 10^7 values of 1200 to 1600
# distinct ones (data ties, make-ties.R). A command ending in @cpu0 ran with both sides pinned to
# the first core (taskset -c 0): describe of the largest realistic sample and nd of the largest
# shape, each right after its row on all cores.
#
# STATORIUM_COMPARE_QUICK=1 runs every command at its smallest size only (10^5 values, 10 x 10^4
# observations, 30 checks x 1000 values; the CSV rows and the extra regression row at 10 x 10^4),
# in a few minutes, for a check of the script itself; the memory columns are then those of that
# size.
set -euo pipefail
# A failed run inside $(...) ends the comparison too, as the runs are timed in such subshells.
shopt -s inherit_errexit

CLI="$1"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
RSCRIPT=(Rscript --vanilla)
export LC_ALL=C

# The sizes: values of a sample, values of each series (and pairs), statobject shapes
# (properties x observations) and experiment plans (values per check, checks).
values=(100000 1000000 10000000)
series=(100000 1000000)
shapes=(10x10000 50x100000)
plans=("1000 30" "10000 30")
# The shape of the nd rows from CSV, and that of the regression rows of their own (from a
# statobject file and from CSV).
csvshape=50x100000 regshape=20x100000
if [ "${STATORIUM_COMPARE_QUICK:-0}" = 1 ]; then
  values=(100000) series=(100000) shapes=(10x10000) plans=("1000 30")
  csvshape=10x10000 regshape=10x10000
fi
# The samples with many ties at describe's sizes but the smallest (at the smallest in the quick
# run).
ties=("${values[@]:1}")
if [ ${#ties[@]} = 0 ]; then ties=("${values[@]}"); fi

DATA="$(mktemp -d "${TMPDIR:-/tmp}/statorium-compare.XXXXXX")"
trap 'rm -rf "$DATA"' EXIT

# One run of the command, its output dropped and a failure ending the comparison: prints its
# wall seconds and its maximum resident set size in KB, measured when `measure` is 1 (else 0).
run_once() {
  local prefix=() start end kb=0
  if [ "$measure" = 1 ]; then prefix=(/usr/bin/time -f %M -o "$DATA/rss"); fi
  start=$EPOCHREALTIME
  if ! "${prefix[@]}" "$@" >/dev/null 2>"$DATA/stderr"; then
    echo "failed: $*" >&2
    cat "$DATA/stderr" >&2
    exit 1
  fi
  end=$EPOCHREALTIME
  if [ "$measure" = 1 ]; then kb=$(tail -n 1 "$DATA/rss"); fi
  awk -v a="$start" -v b="$end" -v k="$kb" 'BEGIN { printf "%.3f %d\n", b - a, k }'
}

# The best wall time of up to three runs (runs are repeated while they take less than two
# seconds) and the largest resident set size of them. (Command substitutions, not process
# substitutions, whose failure would go unnoticed.)
best() {
  local run t kb min peak
  run=$(run_once "$@")
  read -r min peak <<<"$run"
  for _ in 2 3; do
    awk -v t="$min" 'BEGIN { exit !(t < 2) }' || break
    run=$(run_once "$@")
    read -r t kb <<<"$run"
    min=$(awk -v a="$min" -v b="$t" 'BEGIN { print (b < a ? b : a) }')
    if [ "$kb" -gt "$peak" ]; then peak=$kb; fi
  done
  echo "$min $peak"
}

# compare COMMAND DATA SIZE LARGEST CLI-ARGUMENTS... -- R-SCRIPT-ARGUMENTS...: times both and
# prints one row; LARGEST is 1 at the largest size of the command and data, whose memory the row
# shows. With PIN set to a core's number (PIN=0 compare ...) both sides run on that core alone.
compare() {
  local command=$1 data=$2 size=$3 measure=$4
  shift 4
  local cli=() r=()
  while [ "$1" != -- ]; do cli+=("$1"); shift; done
  shift
  r=("$@")
  local run tc kc tr kr pin=() label=$command
  if [ -n "${PIN:-}" ]; then pin=(taskset -c "$PIN") label=$command@cpu$PIN; fi
  run=$(best "${pin[@]}" "$CLI" "$command" "${cli[@]}")
  read -r tc kc <<<"$run"
  run=$(best "${pin[@]}" "${RSCRIPT[@]}" "$HERE/$command.R" "${r[@]}")
  read -r tr kr <<<"$run"
  awk -v c="$label" -v d="$data" -v s="$size" -v a="$tc" -v b="$tr" -v ka="$kc" -v kb="$kr" \
    -v m="$measure" 'BEGIN {
      printf "%-14s %-10s %-12s %9.3f %9.3f %7.2f", c, d, s, a, b, b / a
      if (m == 1) printf " %9.1f %9.1f", ka / 1024, kb / 1024
      printf "\n"
    }'
}

# 1 when $1 is the last of the remaining arguments (the largest size of a list), else 0.
largest() {
  local n=$1
  shift
  [ "$n" = "${!#}" ] && echo 1 || echo 0
}

echo "Generating the data in $DATA (not timed)"
# Ten normal series of each size, of slightly different means (the tenth 1010), from the CLI's
# generator; and of the same laws written by R: ten series at the smallest size, the two of
# two-series at the others.
for n in "${series[@]}"; do
  for k in 1 2 3 4 5 6 7 8 9 10; do
    "$CLI" generate --law normal --size "$n" --sigma 15 --m "10$k" --seed "$k" \
      --out "$DATA/s$k-$n.txt" >/dev/null
  done
  count=2
  if [ "$n" = "${series[0]}" ]; then count=10; fi
  files=()
  for ((k = 1; k <= count; ++k)); do files+=("$DATA/real-s$k-$n.txt" "10$k"); done
  "${RSCRIPT[@]}" "$HERE/make-sample.R" "$n" 15 "$n" "${files[@]}"
done
# Realistic samples for describe (the generated ones are the output of the timed generate).
for n in "${values[@]}"; do
  "${RSCRIPT[@]}" "$HERE/make-sample.R" "$n" 15 1 "$DATA/real-a-$n.txt" 100
done
# The same samples as statobject files; samples of many ties.
for n in "${values[@]}"; do
  "${RSCRIPT[@]}" "$HERE/sample-to-sta.R" "$DATA/real-a-$n.txt" "$DATA/real-a-$n.sta"
done
for n in "${ties[@]}"; do
  "${RSCRIPT[@]}" "$HERE/make-ties.R" "$n" 7 "$DATA/ties-$n.txt"
done
# Statobjects of correlated properties: pairs for the two-dimensional analysis, three
# statobjects per shape for the similarity check (the first also for the single-object commands).
for n in "${series[@]}"; do
  "${RSCRIPT[@]}" "$HERE/make-data.R" "$DATA/pair-$n.sta" 2 "$n" 5
done
for shape in "${shapes[@]}"; do
  for k in 1 2 3; do
    "${RSCRIPT[@]}" "$HERE/make-data.R" "$DATA/obj$k-$shape.sta" "${shape%%x*}" "${shape##*x}" "3$k"
  done
done
# The same tables as CSV files (the same seeds give the same values), and the regression
# table of its own.
"${RSCRIPT[@]}" "$HERE/make-data.R" "$DATA/obj1-$csvshape.csv" "${csvshape%%x*}" "${csvshape##*x}" 31
for ext in sta csv; do
  "${RSCRIPT[@]}" "$HERE/make-data.R" "$DATA/reg-$regshape.$ext" "${regshape%%x*}" "${regshape##*x}" 41
done

echo
echo "load average before the timings: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "data: generated = files of statorium-cli generate (at most 10^6 distinct values);"
echo "      realistic = written by R with 15 significant digits, all distinct; - = no file read"
echo "      sta, csv = realistic values read from a statobject file, from a CSV table;"
echo "      ties = written by R with one decimal; COMMAND@cpu0 = both sides on the first core only"
echo "memory (cli-MB, R-MB): max resident set size at the largest size of each command and data"
printf "%-14s %-10s %-12s %9s %9s %7s %9s %9s\n" command data size cli-s R-s R/cli cli-MB R-MB
for n in "${values[@]}"; do
  compare generate - "$n" "$(largest "$n" "${values[@]}")" \
    --law normal --size "$n" --sigma 15 --m 100 --seed 1 --out "$DATA/a-$n.txt" \
    -- --size "$n" --sigma 15 --m 100 --seed 1 --out "$DATA/r-a-$n.txt"
done
for n in "${values[@]}"; do
  compare describe generated "$n" "$(largest "$n" "${values[@]}")" "$DATA/a-$n.txt" \
    -- "$DATA/a-$n.txt"
done
for n in "${values[@]}"; do
  compare describe realistic "$n" "$(largest "$n" "${values[@]}")" "$DATA/real-a-$n.txt" \
    -- "$DATA/real-a-$n.txt"
done
n=${values[-1]}
PIN=0 compare describe realistic "$n" 1 "$DATA/real-a-$n.txt" -- "$DATA/real-a-$n.txt"
for n in "${values[@]}"; do
  compare describe sta "$n" "$(largest "$n" "${values[@]}")" "$DATA/real-a-$n.sta" \
    -- "$DATA/real-a-$n.sta"
done
for n in "${ties[@]}"; do
  compare describe ties "$n" "$(largest "$n" "${ties[@]}")" "$DATA/ties-$n.txt" \
    -- "$DATA/ties-$n.txt"
done
for data in generated realistic; do
  stem=s
  if [ $data = realistic ]; then stem=real-s; fi
  for n in "${series[@]}"; do
    files=("$DATA/$stem"{1,2}-"$n".txt)
    compare two-series $data "2x$n" "$(largest "$n" "${series[@]}")" "${files[@]}" \
      -- "${files[@]}"
  done
done
# The commands of ten series: on generated data at every size, on realistic data at the smallest.
for command in many-series compose; do
  for data in generated realistic; do
    stem=s sizes=("${series[@]}")
    if [ $data = realistic ]; then stem=real-s sizes=("${series[0]}"); fi
    for n in "${sizes[@]}"; do
      files=("$DATA/$stem"{1,2,3,4,5,6,7,8,9,10}-"$n".txt)
      measure=$(largest "$n" "${sizes[@]}")
      if [ $command = many-series ]; then
        compare many-series $data "10x$n" "$measure" "${files[@]}" -- "${files[@]}"
      else
        compare compose $data "10x$n" "$measure" --name bench --out "$DATA/c-$n.sta" \
          "${files[@]}" -- --name bench --out "$DATA/r-c-$n.sta" "${files[@]}"
      fi
    done
  done
done
# Compose of every column of the CSV table, as a statobject of as many properties is made from
# another program's export.
columns=()
for ((k = 1; k <= ${csvshape%%x*}; ++k)); do columns+=("$DATA/obj1-$csvshape.csv:$k"); done
compare compose csv "$csvshape" 1 --name ND --out "$DATA/c-$csvshape.sta" "${columns[@]}" \
  -- --name ND --out "$DATA/r-c-$csvshape.sta" "${columns[@]}"
for n in "${series[@]}"; do
  compare twod realistic "2x$n" "$(largest "$n" "${series[@]}")" "$DATA/pair-$n.sta" \
    -- "$DATA/pair-$n.sta"
done
for shape in "${shapes[@]}"; do
  file="$DATA/obj1-$shape.sta"
  measure=$(largest "$shape" "${shapes[@]}")
  compare nd realistic "$shape" "$measure" "$file" --components "$DATA/main-$shape.sta" \
    -- "$file" "$DATA/r-main-$shape.sta"
  if [ "$measure" = 1 ]; then
    PIN=0 compare nd realistic "$shape" 1 "$file" --components "$DATA/main-$shape.sta" \
      -- "$file" "$DATA/r-main-$shape.sta"
  fi
  compare dependence realistic "$shape" "$measure" "$file" -- "$file"
  compare regression realistic "$shape" "$measure" "$file" "${shape%%x*}" \
    -- "$file" "${shape%%x*}"
  objects=("$DATA"/obj{1,2,3}-"$shape".sta)
  compare nd-similarity realistic "3x$shape" "$measure" "${objects[@]}" -- "${objects[@]}"
done
compare nd csv "$csvshape" 1 "$DATA/obj1-$csvshape.csv" --components "$DATA/main-csv.sta" \
  -- "$DATA/obj1-$csvshape.csv" "$DATA/r-main-csv.sta"
# (At the quick size the statobject row of regshape is already among the shapes' rows.)
if [ "${STATORIUM_COMPARE_QUICK:-0}" != 1 ]; then
  compare regression realistic "$regshape" 0 "$DATA/reg-$regshape.sta" "${regshape%%x*}" \
    -- "$DATA/reg-$regshape.sta" "${regshape%%x*}"
fi
compare regression csv "$regshape" 1 "$DATA/reg-$regshape.csv" "${regshape%%x*}" \
  -- "$DATA/reg-$regshape.csv" "${regshape%%x*}"
for plan in "${plans[@]}"; do
  read -r n checks <<<"$plan"
  compare experiment - "${checks}x$n" "$(largest "$plan" "${plans[@]}")" \
    --law normal --size "$n" --checks "$checks" --sigma 15 --m 100 --seed 1 \
    -- --size "$n" --checks "$checks" --sigma 15 --m 100 --seed 1
done
echo "load average after the timings: $(cut -d' ' -f1-3 /proc/loadavg)"
