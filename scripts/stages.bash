# SPDX-License-Identifier: MIT
# Runs a long job as stages, each to its end whatever the one before it came
# to, and says at the end what each came to. Sourced by ./test and .ci/run.
#
#   stage NAME COMMAND...             runs COMMAND as the stage NAME
#   required_stage NAME COMMAND...    the same, but when it fails there is
#                                     nothing for the later stages to work
#                                     on (a build): the run ends there, with
#                                     the summary and status 1
#   background_stage NAME LOG COMMAND...
#                                     starts COMMAND beside the stages that
#                                     follow, its output in LOG, in a
#                                     process group of its own
#   wait_for_stage NAME               waits for that one, then shows its LOG
#   stages_summary                    the summary; status 1 when a stage failed
#
# Ctrl+C (SIGINT) or SIGTERM stops the whole run where it is, a stage
# running beside the others with it: the summary says which stage was
# stopped, and the script ends by that signal.

stages_job="${stages_job:-$0}"
stages_names=()
stages_results=()
stages_current=
declare -A stages_pid=() stages_log=()

note_stage() {
  stages_names+=("$1")
  stages_results+=("$2")
}

stage() {
  local name="$1" status=0
  shift
  stages_current="$name"
  "$@" || status=$?
  stages_current=
  if [ "$status" -eq 0 ]; then note_stage "$name" passed; else note_stage "$name" "failed (status $status)"; fi
}

required_stage() {
  stage "$@"
  if [ "${stages_results[-1]}" != passed ]; then
    echo "$stages_job: $1 failed, and the stages after it need it: stopping here." >&2
    stages_summary || true
    exit 1
  fi
}

background_stage() {
  local name="$1" log="$2"
  shift 2
  # A session of its own, so its whole process group can be stopped with
  # the run: as a background job of a script it ignores Ctrl+C's SIGINT,
  # and so would every test it starts. (A script's background job leads no
  # process group, so setsid needs no fork: $! is its session's id.)
  setsid "$@" >"$log" 2>&1 &
  stages_pid["$name"]=$!
  stages_log["$name"]="$log"
}

wait_for_stage() {
  local name="$1" status=0
  wait "${stages_pid[$name]}" || status=$?
  unset 'stages_pid[$name]'
  echo
  echo "$name (${stages_log[$name]}):"
  cat "${stages_log[$name]}"
  if [ "$status" -eq 0 ]; then note_stage "$name" passed; else note_stage "$name" "failed (status $status)"; fi
}

stages_summary() {
  local i failed=0
  echo
  echo "== $stages_job: what each stage came to"
  for i in "${!stages_names[@]}"; do
    printf '  %-24s %s\n' "${stages_results[$i]}" "${stages_names[$i]}"
    [ "${stages_results[$i]}" = passed ] || failed=$((failed + 1))
  done
  if [ "$failed" -eq 0 ]; then
    echo "== $stages_job: all ${#stages_names[@]} stages passed"
    return 0
  fi
  echo "== $stages_job: $failed of ${#stages_names[@]} stages did not pass"
  return 1
}

stages_stopped() {
  local signal="$1" name
  trap - INT TERM
  [ -z "$stages_current" ] || note_stage "$stages_current" "stopped by SIG$signal"
  for name in "${!stages_pid[@]}"; do
    kill -TERM -- "-${stages_pid[$name]}" 2>/dev/null || true
    wait "${stages_pid[$name]}" 2>/dev/null || true
    note_stage "$name" "stopped by SIG$signal"
  done
  stages_summary || true
  kill -s "$signal" $$
}
trap 'stages_stopped INT' INT
trap 'stages_stopped TERM' TERM
