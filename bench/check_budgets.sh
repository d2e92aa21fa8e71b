#!/usr/bin/env bash
# Fails where one operation takes more instructions than its budget, counted
# by callgrind on the linux64-release build (bench/instructions.sh; BUILD_ROOT
# as there). The counts are exact and repeatable, whatever else the machine
# does. The floor is a record's block allocated and released, which the
# decoders' counts include.
set -euo pipefail
cd "$(dirname "$0")/.."
budgets=(floor:150 zkr:950 packet:590)  # create and delete, floor included
over=0
for entry in "${budgets[@]}"; do
  operation=${entry%%:*} budget=${entry#*:}
  count=$(bench/instructions.sh callgrind "$operation" 1000)
  verdict="within"
  if ((count > budget)); then verdict="OVER"; over=1; fi
  echo "$operation: $count instructions per operation, budget $budget: $verdict"
done
exit "$over"
