#!/bin/sh
cd '/data/it'\''s here' || exit 1
for f in *.'out'; do
  [ -e "$f" ] || continue
  '/opt/my apps/quorvanta' -c "$f" '/pics/'"${f%.*}.mfj" p2
done
for f in *.'log'; do
  [ -e "$f" ] || continue
  '/opt/my apps/quorvanta' -c "$f" '/pics/'"${f%.*}.mfj" p2
done
for f in *.'out'; do
  [ -e "$f" ] || continue
  '/opt/my apps/quorvanta' -c "$f" '/pics/'"${f%.*}.mfj" p2
done
for f in *.'log'; do
  [ -e "$f" ] || continue
  '/opt/my apps/quorvanta' -c "$f" '/pics/'"${f%.*}.mfj" p2
done
