#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for N
# seconds (the argument, default 15) on a copy of its seed corpus. Fails when
# a target reports a crash, a hang or a sanitizer error; the input it found is
# left in build-fuzz/finds/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-15}
targets=(fuzz_command_line fuzz_batch_run fuzz_editor_run fuzz_font_import fuzz_terminal_keys
  fuzz_glyph_image)
build_dir=build-fuzz

cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOJIKIT_FUZZ=ON \
  -DMOJIKIT_SANITIZE=ON -DMOJIKIT_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build_dir" --target "${targets[@]}" -- -j"$(nproc)"

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for target in "${targets[@]}"; do
  corpus="$build_dir/corpus/$target"
  finds="$build_dir/finds/$target"
  rm -rf "$corpus" "$finds"
  mkdir -p "$corpus" "$finds"
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  echo "== $target: ${seconds}s =="
  if ! "$build_dir/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=131072 -artifact_prefix="$finds/" -print_final_stats=1 "$corpus" \
    >"$build_dir/$target.log" 2>&1; then
    tail -n 40 "$build_dir/$target.log"
    failed+=("$target")
  else
    grep -E '^stat::number_of_executed_units|^Done' "$build_dir/$target.log" || true
  fi
done
if ((${#failed[@]} > 0)); then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $build_dir/finds/)" >&2
  exit 1
fi
